#pragma once
// The kinds of label a layout is drawn for: each has its own folder of
// layouts and its own dataset of rows.

#include <cstdint>

namespace brevanto {

enum tTypeLabel : std::uint8_t { tlCustomers, tlArtikelen, tlLocaties, tlDymo, tlOrderpicking, tlEmployees };

}  // namespace brevanto
