// Floating-point to_chars and from_chars written with the C library's printf and strtod, for a
// C++ library that lacks them (the browser build's). They give the shortest text that reads back
// as the same value, in fixed or scientific notation, whichever is shorter, as the desktop's
// library writes it: the traces of both builds compare line for line.
#pragma once

#include <charconv>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace noggin_compat {

inline bool reads_back(const char* text, float v) { return std::strtof(text, nullptr) == v; }
inline bool reads_back(const char* text, double v) { return std::strtod(text, nullptr) == v; }

// Writes digits[0..n) times 10^exponent as "d.ddde±X" into buf.
inline void scientific_text(const char* digits, int n, int exponent, char* buf, size_t size) {
  size_t k = 0;
  buf[k++] = digits[0];
  buf[k++] = '.';
  for (int i = 1; i < n; ++i) buf[k++] = digits[i];
  std::snprintf(buf + k, size - k, "e%d", exponent);
}

// Adds one (up) or takes one (down) in the last of n digits; false when that leaves n digits no
// longer (999 + 1) or makes the first a zero.
inline bool step_last_digit(char* digits, int n, int* exponent, bool up) {
  int i = n - 1;
  if (up) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits[0] = '1';
      ++*exponent;
      return true;
    }
    ++digits[i];
    return true;
  }
  while (i >= 0 && digits[i] == '0') digits[i--] = '9';
  if (i < 0) return false;
  --digits[i];
  return digits[0] != '0';
}

// Shortest decimal digits of a finite, non-zero, positive v: digits (no point) and the decimal
// exponent of the first digit. At each length the correctly rounded digits are tried first, then
// the decimal one step above and below (at a power of two the values that read back lie further
// on one side than the other).
template <class F>
int shortest_digits(F v, char* digits, int* exponent) {
  constexpr int kMax = sizeof(F) == 4 ? 9 : 17;
  char buf[48];
  for (int p = 1; p <= kMax; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
    int n = 0;
    const char* c = buf;
    for (; *c && *c != 'e'; ++c)
      if (*c >= '0' && *c <= '9') digits[n++] = *c;
    *exponent = std::atoi(c + 1);
    bool found = reads_back(buf, v) || p == kMax;
    for (int side = 0; !found && side < 2; ++side) {
      char d[20];
      std::memcpy(d, digits, size_t(n));
      int e = *exponent;
      if (!step_last_digit(d, n, &e, side == 0)) continue;
      scientific_text(d, n, e, buf, sizeof buf);
      if (reads_back(buf, v)) {
        std::memcpy(digits, d, size_t(n));
        *exponent = e;
        found = true;
      }
    }
    if (!found) continue;
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
  }
  return 0;
}

template <class F>
std::to_chars_result float_to_chars(char* first, char* last, F v) {
  char out[352];  // the longest whole double is 309 digits
  int len = 0;
  if (std::signbit(v)) out[len++] = '-';
  if (std::isnan(v)) {
    len = 0;
    if (std::signbit(v)) out[len++] = '-';
    std::memcpy(out + len, "nan", 3);
    len += 3;
  } else if (std::isinf(v)) {
    std::memcpy(out + len, "inf", 3);
    len += 3;
  } else if (v == 0) {
    out[len++] = '0';
  } else {
    char digits[20];
    int e = 0;
    int n = shortest_digits(std::fabs(v), digits, &e);
    // Scientific: d[.ddd]e±XX, at least two exponent digits.
    char sci[40];
    int s = 0;
    sci[s++] = digits[0];
    if (n > 1) {
      sci[s++] = '.';
      for (int i = 1; i < n; ++i) sci[s++] = digits[i];
    }
    s += std::snprintf(sci + s, sizeof sci - s, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    // Fixed: the same digits around the point, zeros where needed.
    int fixed_len = e >= n - 1 ? e + 1 : (e >= 0 ? n + 1 : n + 1 - e);
    if (fixed_len <= s) {
      if (e >= n - 1) {
        // A whole number is written exactly, every digit of it, not the shortest digits
        // padded with zeros.
        len += std::snprintf(out + len, sizeof out - len, "%.0f", double(std::fabs(v)));
      } else if (e >= 0) {
        for (int i = 0; i < n; ++i) {
          out[len++] = digits[i];
          if (i == e) out[len++] = '.';
        }
      } else {
        out[len++] = '0';
        out[len++] = '.';
        for (int i = 0; i < -e - 1; ++i) out[len++] = '0';
        for (int i = 0; i < n; ++i) out[len++] = digits[i];
      }
    } else {
      std::memcpy(out + len, sci, s);
      len += s;
    }
  }
  if (last - first < len) return {last, std::errc::value_too_large};
  std::memcpy(first, out, len);
  return {first + len, std::errc()};
}

// The plain decimal form from_chars reads: [-]digits[.digits][(e|E)[+-]digits], or inf / nan.
template <class F>
std::from_chars_result float_from_chars(const char* first, const char* last, F& value) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* body = p;
  auto word = [&](const char* w) {
    size_t n = std::strlen(w);
    if (size_t(last - body) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((body[i] | 0x20) != w[i]) return false;
    return true;
  };
  if (word("inf") || word("nan")) {
    p = body + 3;
    if (word("infinity")) p = body + 8;
  } else {
    int digits = 0;
    while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
    if (p < last && *p == '.') {
      ++p;
      while (p < last && *p >= '0' && *p <= '9') ++p, ++digits;
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p < last && (*p == 'e' || *p == 'E')) {
      const char* q = p + 1;
      if (q < last && (*q == '+' || *q == '-')) ++q;
      const char* exp_digits = q;
      while (q < last && *q >= '0' && *q <= '9') ++q;
      if (q > exp_digits) p = q;
    }
  }
  char buf[512];
  size_t n = size_t(p - first);
  if (n >= sizeof buf) return {first, std::errc::invalid_argument};
  std::memcpy(buf, first, n);
  buf[n] = '\0';
  errno = 0;
  F v = sizeof(F) == 4 ? F(std::strtof(buf, nullptr)) : F(std::strtod(buf, nullptr));
  // strtod reports ERANGE for subnormal results too, which from_chars reads as they are.
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
  value = v;
  return {p, std::errc()};
}

}  // namespace noggin_compat

