#pragma once
// A core dump of the program holds what its memory held: decrypted secrets,
// the administration's key, passwords. The programs switch core dumps off
// first thing, for themselves and what they start.

namespace brevanto {

// Sets the core size limit (soft and hard) to 0; true when it is 0 now.
bool SwitchCoreDumpsOff();

}  // namespace brevanto
