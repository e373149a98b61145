// Vectors, rotations and colours shared by the engine and the game.
//
// World axes: x grows to the right, y upward, z away from the camera.
//
// Euler angles are degrees about x, y and z. They compose as R = Ry(y) * Rx(x) * Rz(z): a
// vector is turned about z first, then about x, then about y, all about the fixed world axes.
// A positive turn about +z is counter-clockwise on screen (it takes +x toward +y).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

// The bits of a float, for comparing values bit for bit (no std::bit_cast in every library the
// game is built with).
inline uint32_t float_bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float length_squared() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec3 normalized() const;
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Spherical interpolation of two vectors: the direction turns by the fraction t (clamped to
// 0..1) of the angle between them and the length moves by t of the difference. When either
// vector has zero length, or they point the same way, this is plain linear interpolation.
Vec3 slerp(Vec3 a, Vec3 b, float t);

// The unit vector (cos a, sin a, 0): the +x axis turned by `degrees` about z.
Vec3 direction(float degrees);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {}; }
  // Turn of `degrees` about `axis` (need not be unit length).
  static Quat angle_axis(float degrees, Vec3 axis);
  // From Euler angles in degrees, in the convention described at the top of this file.
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }

  // Euler angles in degrees, each in [0, 360).
  Vec3 euler_angles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Vec3 rotate(Vec3 v) const;
  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const { return rotate(v); }
  constexpr bool operator==(const Quat&) const = default;
};

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Spherical interpolation from a to b by the fraction t, clamped to 0..1. It takes the shorter
// way round; when both ways are equally long (a half turn apart) it turns the way the two
// rotations are written, so a sequence of half turns keeps going in one direction.
Quat slerp(Quat a, Quat b, float t);

// Angle in degrees between two rotations (0..180).
float angle_between(Quat a, Quat b);

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color rgb(uint32_t hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f,
            alpha};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
};

Color lerp(Color a, Color b, float t);

// A colour ramp over 0..1 (a trail's colour from its head to its tail).
struct Gradient {
  struct Key {
    float t;
    Color color;
  };
  Key keys[8]{};
  int count = 0;

  Gradient() = default;
  Gradient(Color start, Color end) { add(0, start); add(1, end); }
  Gradient& add(float t, Color c);
  Color evaluate(float t) const;
};

// An axis-aligned rectangle: minimum corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float x_min() const { return x; }
  constexpr float y_min() const { return y; }
  constexpr float x_max() const { return x + width; }
  constexpr float y_max() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // Minimum edges inside, maximum edges outside.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x_min() && p.x < x_max() && p.y >= y_min() && p.y < y_max();
  }
};

}  // namespace engine
