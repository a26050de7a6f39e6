#pragma once
// BCD words as the simulator's radio variables hold them: four digits, four bits each
// (0x1095 is 1095; a NAV frequency leaves out the leading 1 of the MHz, so 110.95).

namespace simhost {

inline int bcd_to_int(int bcd) {
  int n = 0;
  for (int shift = 12; shift >= 0; shift -= 4) n = n * 10 + ((bcd >> shift) & 0xF);
  return n;
}

inline int int_to_bcd(int n) {
  int bcd = 0;
  for (int shift = 0; shift <= 12; shift += 4, n /= 10) bcd |= (n % 10) << shift;
  return bcd;
}

}  // namespace simhost
