#include "engine/math.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Vec3 Vec3::normalized() const {
  float len = length();
  // A zero vector has no direction and stays zero instead of dividing by zero.
  if (len <= 0) return {};
  return *this / len;
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
  t = clamp01(t);
  float la = a.length();
  float lb = b.length();
  // Without a direction on one side there is no angle to turn through, so the blend is straight.
  if (la <= 0 || lb <= 0) return lerp(a, b, t);
  Vec3 ua = a / la;
  Vec3 ub = b / lb;
  float c = std::clamp(dot(ua, ub), -1.0f, 1.0f);
  // Pointing the same way (to float precision): no turn to make.
  if (c > 0.99999f) return lerp(a, b, t);
  float angle = std::acos(c);
  // Length is blended apart from direction: halfway from length 2 to length 4 is 3.
  float len = la + (lb - la) * t;
  // Turn ua toward ub inside their common plane.
  Vec3 axis = cross(ua, ub);
  Vec3 dir;
  // The cross product vanishes for opposite vectors and gives no axis. The helper axis is chosen
  // away from ua, because crossing ua with a parallel vector would vanish too.
  if (axis.length() < 1e-6f) {
    // Opposite directions: any perpendicular plane will do.
    Vec3 perp = std::fabs(ua.x) < 0.9f ? cross(ua, {1, 0, 0}) : cross(ua, {0, 1, 0});
    dir = Quat::angle_axis(angle * t * kRadToDeg, perp).rotate(ua);
  } else {
    dir = Quat::angle_axis(angle * t * kRadToDeg, axis).rotate(ua);
  }
  return dir.normalized() * len;
}

Vec3 direction(float degrees) {
  float r = degrees * kDegToRad;
  return {std::cos(r), std::sin(r), 0};
}

// The axis may have any length except zero. Half the angle goes in, as rotate applies the
// quaternion on both sides: 90 degrees about z gives z and w of about 0.707.
Quat Quat::angle_axis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
  // The same few turns come again tick after tick (a character's facing, a steady spin): the
  // last ones are kept, by the bits of their angles, and given back as they were worked out.
  struct Kept {
    uint32_t x, y, z;
    Quat q;
  };
  constexpr int kKept = 4;
  thread_local Kept kept[kKept] = {};
  thread_local int filled = 0, next = 0;
  const uint32_t bx = float_bits(x_deg), by = float_bits(y_deg),
                 bz = float_bits(z_deg);
  for (int i = 0; i < filled; ++i)
    if (kept[i].x == bx && kept[i].y == by && kept[i].z == bz) return kept[i].q;
  Quat qx = angle_axis(x_deg, {1, 0, 0});
  Quat qy = angle_axis(y_deg, {0, 1, 0});
  Quat qz = angle_axis(z_deg, {0, 0, 1});
  Quat q = qy * qx * qz;
  kept[next] = {bx, by, bz, q};
  next = (next + 1) % kKept;
  if (filled < kKept) ++filled;
  return q;
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign, so -90 becomes 270. A tiny negative value plus 360 can round to 360
  // itself, which the next line brings back to 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::euler_angles() const {
  // Rotation matrix entries used by the Ry * Rx * Rz decomposition.
  Quat q = normalized();
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sx);
  float ay, az;
  // Near 90 degrees of x the cosine factor shared by these four entries approaches zero, and y and
  // z can no longer be told apart.
  if (std::fabs(sx) < 0.99999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: put the whole remaining turn in y.
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), wrap360(az * kRadToDeg)};
}

Quat Quat::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len <= 0) return identity();
  return {x / len, y / len, z / len, w / len};
}

// Expands q * v * conjugate(q) into two cross products. It does not normalize, so a quaternion off
// unit length would also scale v.
Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float c = dot(a, b);
  // A tolerance, so that rounding in a half turn (dot close to 0) never flips the way round.
  if (c < -1e-4f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  // For nearly equal rotations sin(theta) approaches zero and the division below loses precision,
  // so a normalized straight blend stands in.
  if (c > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  c = std::clamp(c, -1.0f, 1.0f);
  float theta = std::acos(c);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

float angle_between(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees.
  float c = std::fabs(dot(a.normalized(), b.normalized()));
  c = std::min(c, 1.0f);
  return 2.0f * std::acos(c) * kRadToDeg;
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Gradient& Gradient::add(float t, Color c) {
  // A ninth key is ignored without notice.
  if (count >= 8) return *this;
  int i = count++;
  // Insertion keeps keys sorted by t, as evaluate requires: adding 0.5 to 0 and 1 shifts 1 up a
  // place. Equal keys stay in the order added.
  while (i > 0 && keys[i - 1].t > t) {
    keys[i] = keys[i - 1];
    --i;
  }
  keys[i] = {t, c};
  return *this;
}

Color Gradient::evaluate(float t) const {
  if (count == 0) return {};
  if (t <= keys[0].t) return keys[0].color;
  for (int i = 1; i < count; ++i) {
    // The first key at or past t ends the search. With two keys at 0.5, t of 0.5 gives the earlier
    // one's colour and anything above starts from the later, which makes a hard edge.
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      float f = span > 0 ? (t - keys[i - 1].t) / span : 1;
      return lerp(keys[i - 1].color, keys[i].color, f);
    }
  }
  return keys[count - 1].color;
}

}  // namespace engine
