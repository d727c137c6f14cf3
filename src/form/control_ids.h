// SPDX-License-Identifier: MIT
// The ids of the form's controls: the fifteen text fields, the two command buttons
// and the three display-format radio buttons. Every user of an id names it from here.
#pragma once

namespace gridmere {

// The grid reference row.
inline constexpr int kIdGridLetters = 1000;
inline constexpr int kIdGridEasting = 1001;
inline constexpr int kIdGridNorthing = 1002;
// The longitude row, "dd:mm:ss.ss" fields and hemisphere.
inline constexpr int kIdLonDegrees = 1006;
inline constexpr int kIdLonMinutes = 1007;
inline constexpr int kIdLonSeconds = 1008;
inline constexpr int kIdLonHemisphere = 1009;
// The latitude row, "dd:mm:ss.ss" fields and hemisphere.
inline constexpr int kIdLatDegrees = 1010;
inline constexpr int kIdLatMinutes = 1011;
inline constexpr int kIdLatSeconds = 1012;
inline constexpr int kIdLatHemisphere = 1013;
// The two conversion commands.
inline constexpr int kIdToGridRef = 1014;
inline constexpr int kIdToLatLong = 1015;
// The "dd:mm.mm" minutes of each row.
inline constexpr int kIdLonDecimalMinutes = 1017;
inline constexpr int kIdLatDecimalMinutes = 1018;
// The display-format radio buttons.
inline constexpr int kIdFormatDecimal = 1019;
inline constexpr int kIdFormatDegMin = 1020;
inline constexpr int kIdFormatDegMinSec = 1021;
// The "dd.dd" degrees of each row.
inline constexpr int kIdLatDecimalDegrees = 1022;
inline constexpr int kIdLonDecimalDegrees = 1023;

}  // namespace gridmere
