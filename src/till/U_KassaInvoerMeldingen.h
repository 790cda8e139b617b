#pragma once
// The numbers of the messages the till's entry, line commands and waiting
// queue show.

namespace brevanto {

// Nothing recognised the entry (the entry as fill-in).
inline constexpr int kMsgKassaNietGevonden = 7039;
// "... is not available yet" for a step whose window is still to come.
inline constexpr int kMsgNietBeschikbaar = 31596;
// A typed number of 10^12 or more (the text as fill-in); nothing changed.
inline constexpr int kMsgGetalTeGroot = 32650;
// A line change that failed (the reason as fill-in); the line is unchanged.
inline constexpr int kMsgRegelNietGewijzigd = 32651;
// A parked sale that could no longer be taken back (deleted meanwhile).
inline constexpr int kMsgWachtrijBonWeg = 32652;

}  // namespace brevanto
