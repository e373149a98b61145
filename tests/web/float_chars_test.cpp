// The browser build writes and reads floating-point numbers with web/float_chars.h (its C++
// library has no floating-point to_chars or from_chars). Traces of both builds must compare line
// for line, so here, on the desktop, every form it writes is checked against the real library's.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "web/float_chars.h"

namespace {

template <class F>
std::string ours(F v) {
  char buf[400];
  auto r = noggin_compat::float_to_chars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class F>
std::string library(F v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Random bit patterns (every exponent), then values of the sizes a match trace holds (positions,
// angles, speeds), then round decimals at many scales, then whole numbers of every size.
template <class F, class Bits>
void compare_many(std::mt19937_64& rng) {
  int shown = 0;
  auto check = [&](F v) {
    if (!std::isfinite(v)) return;
    std::string a = library(v), b = ours(v);
    if (a != b && shown++ < 5) ADD_FAILURE() << "library writes " << a << ", ours " << b;
    F back{};
    auto r = noggin_compat::float_from_chars(a.data(), a.data() + a.size(), back);
    if ((r.ptr != a.data() + a.size() || back != v) && shown++ < 5)
      ADD_FAILURE() << "reading " << a << " back gives " << back;
  };
  std::uniform_real_distribution<double> trace_range(-2000, 2000);
  for (int i = 0; i < 40000; ++i) {
    check(std::bit_cast<F>(Bits(rng())));
    check(F(trace_range(rng)));
    check(F(std::round(trace_range(rng) * 1000) * std::pow(10.0, int(rng() % 40) - 20)));
    check(F(std::ldexp(1.0, int(rng() % 120)) * F(int64_t(rng() % 1000) - 500)));
  }
}

TEST(FloatChars, WritesWhatTheDesktopLibraryWrites) {
  std::mt19937_64 rng(20);
  compare_many<float, uint32_t>(rng);
  compare_many<double, uint64_t>(rng);
}

TEST(FloatChars, EdgeValuesWrittenAsTheLibraryDoes) {
  const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1e21, 1e22, 1e-7, 123456789012345678.0,
                            5e-324, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double d : doubles) {
    EXPECT_EQ(ours(d), library(d));
    EXPECT_EQ(ours(float(d)), library(float(d)));
  }
  EXPECT_EQ(ours(std::numeric_limits<double>::quiet_NaN()),
            library(std::numeric_limits<double>::quiet_NaN()));
}

TEST(FloatChars, TooSmallABufferIsReported) {
  char buf[3];
  auto r = noggin_compat::float_to_chars(buf, buf + sizeof buf, 3.25);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(FloatChars, ReadsOnlyWhatTheLibraryReads) {
  struct Case {
    const char* text;
    bool ok;
    size_t used;  // characters read
  };
  const Case cases[] = {
      {"1.5", true, 3},    {"-2e3", true, 4},   {"7e", true, 1},        {"3.", true, 2},
      {".5", true, 2},     {"1e+2x", true, 4},  {"inf", true, 3},       {"-nan", true, 4},
      {"+1", false, 0},    {" 1", false, 0},    {"", false, 0},         {"-", false, 0},
      {".", false, 0},     {"0x10", true, 1},   {"1e999", false, 5},    {"e5", false, 0},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    double ours_v = -42, lib_v = -42;
    auto a = noggin_compat::float_from_chars(s.data(), s.data() + s.size(), ours_v);
    auto b = std::from_chars(s.data(), s.data() + s.size(), lib_v);
    EXPECT_EQ(a.ec == std::errc(), c.ok) << c.text;
    EXPECT_EQ(a.ec, b.ec) << c.text;
    if (c.ok) {
      EXPECT_EQ(size_t(a.ptr - s.data()), c.used) << c.text;
      EXPECT_EQ(a.ptr, b.ptr) << c.text;
      if (!std::isnan(lib_v)) {
        EXPECT_EQ(ours_v, lib_v) << c.text;
      }
    }
  }
}

}  // namespace
