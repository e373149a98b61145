/*
 * Turns text into a string fit for a link and back. Packing puts a format byte before the raw
 * DEFLATE stream and the text's CRC-32 after it, then writes the whole in base64url; unpacking
 * goes the other way and stops with a reason when a step fails. The compressor writes a single
 * block with the fixed codes, while the reader takes stored, fixed and dynamic blocks. Both sides
 * share the length and distance tables, and the reader caps its output as it grows.
 */
#include "engine/link_codec.h"

#include <array>
#include <vector>

namespace engine {

namespace {

// First byte of the packed data. A changed layout needs a new number, so that unpacking can tell a
// different format from a damaged link.
constexpr uint8_t kFormat = 1;

// Lengths 3..258 and distances 1..32768 as DEFLATE's codes with their extra bits.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// ---- writing ----

class BitWriter {
 public:
  // `n` bits of `v`, lowest first (DEFLATE's order for everything but Huffman codes).
  void bits(uint32_t v, int n) {
    // `v` must have no bits set above the lowest `n`: it is not masked, and stray bits would spill
    // into what is written next. Fewer than 8 bits are pending between calls.
    acc_ |= uint64_t(v) << fill_;
    fill_ += n;
    while (fill_ >= 8) {
      out_.push_back(char(acc_ & 0xff));
      acc_ >>= 8;
      fill_ -= 8;
    }
  }
  // A Huffman code goes out from its top bit down.
  void code(uint32_t c, int n) {
    // Reverses the code so that bits() sends its top bit first: 00011 in 5 bits becomes 11000.
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) r |= ((c >> i) & 1u) << (n - 1 - i);
    bits(r, n);
  }
  std::string finish() {
    // The unused high bits of the last byte are zero, which Inflater::run() insists on.
    if (fill_ > 0) out_.push_back(char(acc_ & 0xff));
    acc_ = 0;
    fill_ = 0;
    return std::move(out_);
  }

 private:
  std::string out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

// The fixed literal/length code of RFC 1951 3.2.6.
void put_literal_length(BitWriter& w, int s) {
  // For example, 'A' (65) goes out as 0x71 in 8 bits, and the end-of-block symbol 256 as seven
  // zero bits.
  if (s < 144)
    w.code(0x30 + s, 8);
  else if (s < 256)
    w.code(0x190 + (s - 144), 9);
  else if (s < 280)
    w.code(s - 256, 7);
  else
    w.code(0xc0 + (s - 280), 8);
}

// Takes lengths 3..258 and distances 1..32768; smaller values would run the searches off the front
// of the tables. Length 20 at distance 100 gives symbol 269 (base 19) with 1 in 2 extra bits, then
// distance code 13 (base 97) with 3 in 5 extra bits. Searching from the top gives length 258 its
// own code without extra bits.
void put_match(BitWriter& w, int length, int distance) {
  int lc = 28;
  while (kLengthBase[lc] > length) --lc;
  put_literal_length(w, 257 + lc);
  if (kLengthExtra[lc]) w.bits(length - kLengthBase[lc], kLengthExtra[lc]);
  int dc = 29;
  while (kDistBase[dc] > distance) --dc;
  w.code(dc, 5);
  if (kDistExtra[dc]) w.bits(distance - kDistBase[dc], kDistExtra[dc]);
}

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Bounds the earlier positions tried for one match, so that repetitive data does not make the
// search quadratic.
constexpr int kMaxChain = 128;

// Keeps the top 15 bits of the product as an index into `head`. Different triples may share a
// slot, so longest() compares the bytes themselves.
uint32_t hash3(const unsigned char* p) {
  return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// `head` holds the newest position for each hash and `prev` links each position to the one before
// it with the same hash. "aaaa" comes out as the literal 'a' and a match of length 3 at distance
// 1, which overlaps the bytes it produces.
std::string deflate_raw(std::string_view data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const int n = int(data.size());
  std::vector<int> head(size_t(1) << kHashBits, -1);
  std::vector<int> prev(size_t(n > 0 ? n : 1), -1);
  auto insert = [&](int i) {
    // The last two positions have no three bytes to hash and start no match.
    if (i + kMinMatch > n) return;
    uint32_t h = hash3(p + i);
    prev[size_t(i)] = head[h];
    head[h] = i;
  };
  // The longest earlier match for position i (length 0 when none of kMinMatch).
  auto longest = [&](int i, int& dist) {
    int best = 0;
    if (i + kMinMatch > n) return 0;
    const int limit = std::min(kMaxMatch, n - i);
    int chain = kMaxChain;
    // The chain runs from newest to oldest, so the first position outside the window ends the
    // walk, and of equally long matches the nearest is kept.
    for (int j = head[hash3(p + i)]; j >= 0 && i - j <= kWindow && chain-- > 0; j = prev[size_t(j)]) {
      // A candidate that differs at offset `best` cannot be longer than the best so far. The index
      // stays inside the data because `best` is below `limit` here.
      if (p[j + best] != p[i + best]) continue;
      int len = 0;
      while (len < limit && p[j + len] == p[i + len]) ++len;
      if (len > best) {
        best = len;
        dist = i - j;
        if (len == limit) break;
      }
    }
    return best >= kMinMatch ? best : 0;
  };

  BitWriter w;
  w.bits(1, 1);  // the last block
  w.bits(1, 2);  // fixed codes
  int i = 0;
  while (i < n) {
    int dist = 0;
    int len = longest(i, dist);
    if (len > 0 && len < kMaxMatch && i + 1 < n) {
      // A longer match one byte on is worth a literal first.
      insert(i);
      int dist2 = 0;
      int len2 = longest(i + 1, dist2);
      if (len2 > len) {
        put_literal_length(w, p[i]);
        // Position i is now the start of the longer match and not yet in the chains, so the code
        // below inserts from k = 0.
        ++i;
        len = len2;
        dist = dist2;
      } else {
        put_match(w, len, dist);
        // Starts at 1 because i was inserted before the second search; a second insert would link
        // the position to itself and hide the older ones.
        for (int k = 1; k < len; ++k) insert(i + k);
        i += len;
        continue;
      }
    }
    if (len > 0) {
      put_match(w, len, dist);
      for (int k = 0; k < len; ++k) insert(i + k);
      i += len;
    } else {
      put_literal_length(w, p[i]);
      insert(i);
      ++i;
    }
  }
  // End of block. Empty input gives just the header and this symbol, 10 bits in the two bytes 03
  // 00.
  put_literal_length(w, 256);
  return w.finish();
}

// ---- reading ----

namespace {

// `count` is the number of codes of each length; `symbol` lists the coded symbols by length, then
// by value, which is all decode() needs.
struct Huffman {
  std::array<uint16_t, 16> count{};
  std::vector<uint16_t> symbol;
};

// Canonical codes from their lengths; false when the lengths ask for more codes than fit.
bool build(Huffman& h, const uint8_t* lengths, int n) {
  h.count.fill(0);
  for (int s = 0; s < n; ++s) h.count[lengths[s]]++;
  if (h.count[0] == n) {
    h.symbol.clear();
    return true;  // no codes: only an error if one is ever read
  }
  // `left` is the number of codes still free at the current length: three codes of length 1 give 2
  // - 3 = -1 and are refused. A set that leaves codes free is accepted, and reading a free code
  // fails in decode().
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left <<= 1;
    left -= h.count[len];
    if (left < 0) return false;
  }
  // Where each length's symbols begin in `symbol`; the fill below advances these as it places
  // them.
  std::array<uint16_t, 16> offs{};
  for (int len = 1; len < 15; ++len) offs[len + 1] = uint16_t(offs[len] + h.count[len]);
  h.symbol.assign(size_t(n), 0);
  for (int s = 0; s < n; ++s)
    if (lengths[s]) h.symbol[offs[lengths[s]]++] = uint16_t(s);
  return true;
}

// Reads the stream block by block into out_. take() is for after run() has returned true; after a
// failure out_ may hold part of the text.
class Inflater {
 public:
  Inflater(std::string_view in, size_t limit) : in_(in), limit_(limit) {}

  bool run() {
    bool last = false;
    while (!last) {
      int b;
      if (!bits(1, b)) return false;
      last = b == 1;
      int type;
      if (!bits(2, type)) return false;
      bool ok = type == 0 ? stored() : type == 1 ? fixed() : type == 2 ? dynamic() : false;
      if (!ok) return false;
    }
    // Nothing may follow the last block, and the last byte is padded with zeros: a stream has
    // one spelling.
    return pos_ == in_.size() && (acc_ & ((1u << fill_) - 1)) == 0;
  }
  std::string take() { return std::move(out_); }

 private:
  bool bits(int need, int& v) {
    // Loads a byte only when one is needed, so fewer than 8 bits are left over after a read.
    // stored() and the end check in run() rely on it.
    while (fill_ < need) {
      if (pos_ >= in_.size()) return false;
      acc_ |= uint32_t(uint8_t(in_[pos_++])) << fill_;
      fill_ += 8;
    }
    v = int(acc_ & ((1u << need) - 1));
    acc_ >>= need;
    fill_ -= need;
    return true;
  }

  bool decode(const Huffman& h, int& sym) {
    // `first` is the first code of the current length and `index` the place of its symbol. With
    // lengths 1, 2, 2 the codes are 0, 10, 11: reading 11 passes length 1, then at length 2 has
    // code 3, first 2 and index 1, and gives symbol[2].
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      int b;
      if (!bits(1, b)) return false;
      code |= b;
      int count = h.count[len];
      if (code - count < first) {
        sym = h.symbol[size_t(index + (code - first))];
        return true;
      }
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return false;
  }

  bool stored() {
    // A stored block starts at a byte boundary; the bits dropped are the rest of the current byte.
    acc_ = 0;
    fill_ = 0;
    if (pos_ + 4 > in_.size()) return false;
    auto u16 = [&](size_t at) { return unsigned(uint8_t(in_[at])) | unsigned(uint8_t(in_[at + 1])) << 8; };
    unsigned len = u16(pos_), nlen = u16(pos_ + 2);
    pos_ += 4;
    // The second number must be the first with its bits flipped: 5 goes with 0xfffa.
    if ((len ^ 0xffffu) != nlen) return false;
    if (pos_ + len > in_.size() || out_.size() + len > limit_) return false;
    out_.append(in_.substr(pos_, len));
    pos_ += len;
    return true;
  }

  bool codes(const Huffman& lit, const Huffman& dist) {
    for (;;) {
      int s;
      if (!decode(lit, s)) return false;
      if (s < 256) {
        if (out_.size() >= limit_) return false;
        out_.push_back(char(s));
      } else if (s == 256) {
        return true;
      } else {
        s -= 257;
        // The fixed code has symbols 286 and 287, and 286 onward stands for no length.
        if (s >= 29) return false;
        int extra = 0;
        if (kLengthExtra[size_t(s)] && !bits(kLengthExtra[size_t(s)], extra)) return false;
        const size_t len = size_t(kLengthBase[size_t(s)] + extra);
        int d;
        if (!decode(dist, d) || d >= 30) return false;
        int dextra = 0;
        if (kDistExtra[size_t(d)] && !bits(kDistExtra[size_t(d)], dextra)) return false;
        const size_t back = size_t(kDistBase[size_t(d)] + dextra);
        // Refuses a distance reaching before the start of the output, and checks the limit before
        // the output grows.
        if (back > out_.size() || out_.size() + len > limit_) return false;
        const size_t from = out_.size() - back;
        // Byte by byte, because the source may overlap what is being written: distance 1 with
        // length 5 repeats the last byte five times. It indexes afresh each time, as push_back may
        // move the buffer.
        for (size_t k = 0; k < len; ++k) out_.push_back(out_[from + k]);
      }
    }
  }

  bool fixed() {
    // Built once, on first use. Only 30 of the 32 five-bit distance codes are assigned, so the
    // other two fail in decode().
    static const std::pair<Huffman, Huffman> tables = [] {
      std::array<uint8_t, 288> l{};
      for (int s = 0; s < 288; ++s) l[size_t(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      std::array<uint8_t, 30> d{};
      d.fill(5);
      std::pair<Huffman, Huffman> t;
      build(t.first, l.data(), 288);
      build(t.second, d.data(), 30);
      return t;
    }();
    return codes(tables.first, tables.second);
  }

  bool dynamic() {
    // DEFLATE sends the code lengths of the length alphabet in this order; those past `ncode` are
    // not sent and stay zero.
    static constexpr std::array<uint8_t, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
    int nlen, ndist, ncode;
    if (!bits(5, nlen) || !bits(5, ndist) || !bits(4, ncode)) return false;
    nlen += 257;
    ndist += 1;
    ncode += 4;
    if (nlen > 286 || ndist > 30) return false;
    std::array<uint8_t, 320> lengths{};
    for (int k = 0; k < ncode; ++k) {
      int v;
      if (!bits(3, v)) return false;
      lengths[order[size_t(k)]] = uint8_t(v);
    }
    Huffman lencode;
    if (!build(lencode, lengths.data(), 19)) return false;
    // The array is used again for the real lengths; `lencode` already holds what it needs from the
    // first use.
    lengths.fill(0);
    int at = 0;
    // Literal and distance lengths form one sequence, so a repeat may run across the border
    // between them.
    while (at < nlen + ndist) {
      int s;
      if (!decode(lencode, s)) return false;
      if (s < 16) {
        lengths[size_t(at++)] = uint8_t(s);
        continue;
      }
      int rep = 0, v = 0;
      uint8_t fill = 0;
      if (s == 16) {
        // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first. Symbols 17
        // and 18 write runs of zeros, 3 to 10 and 11 to 138 long.
        if (at == 0 || !bits(2, v)) return false;
        fill = lengths[size_t(at - 1)];
        rep = 3 + v;
      } else if (s == 17) {
        if (!bits(3, v)) return false;
        rep = 3 + v;
      } else {
        if (!bits(7, v)) return false;
        rep = 11 + v;
      }
      if (at + rep > nlen + ndist) return false;
      while (rep-- > 0) lengths[size_t(at++)] = fill;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    Huffman lit, dist;
    if (!build(lit, lengths.data(), nlen) || !build(dist, lengths.data() + nlen, ndist))
      return false;
    return codes(lit, dist);
  }

  std::string_view in_;
  size_t pos_ = 0;
  uint32_t acc_ = 0;
  int fill_ = 0;
  size_t limit_;
  std::string out_;
};

// base64url_decode() has the same mapping written out as ranges; the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

// Gives the whole text or nothing: a malformed stream, trailing bytes or output beyond `limit` all
// end in nullopt.
std::optional<std::string> inflate_raw(std::string_view stream, size_t limit) {
  Inflater f(stream, limit);
  if (!f.run()) return std::nullopt;
  return f.take();
}

uint32_t crc32(std::string_view data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Works from the lowest bit up, hence the reflected polynomial and the right shifts. The
      // check text "123456789" gives 0xcbf43926, and empty data gives 0.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (char ch : data) c = table[(c ^ uint8_t(ch)) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::string base64url_encode(std::string_view data) {
  std::string out;
  // The exact length, 4/3 of the input rounded up, as no '=' padding is written: 1 byte takes 2
  // characters, 2 take 3, 3 take 4.
  out.reserve((data.size() * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8 |
                 uint8_t(data[i + 2]);
    for (int k = 3; k >= 0; --k) out.push_back(kAlphabet[(v >> (6 * k)) & 63]);
  }
  const size_t rest = data.size() - i;
  // One byte left makes two characters, the second with four zero bits at its end: 'f' (0x66)
  // becomes "Zg".
  if (rest == 1) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
  } else if (rest == 2) {
    uint32_t v = uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
  }
  return out;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
  };
  // A single character beyond a group of four carries 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int fill = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) return std::nullopt;
    // Bits already written out move up and drop off the top; only the lowest `fill` bits still
    // count.
    acc = acc << 6 | uint32_t(v);
    fill += 6;
    if (fill >= 8) {
      fill -= 8;
      out.push_back(char((acc >> fill) & 0xff));
    }
  }
  // Only one spelling of each payload: the bits past the last byte must be zero.
  if (fill > 0 && (acc & ((1u << fill) - 1)) != 0) return std::nullopt;
  return out;
}

std::string pack_link_payload(std::string_view text) {
  std::string raw(1, char(kFormat));
  raw += deflate_raw(text);
  // Taken over the text, not the compressed bytes, so it also checks the result of inflating. It
  // is stored lowest byte first.
  const uint32_t c = crc32(text);
  for (int k = 0; k < 4; ++k) raw.push_back(char((c >> (8 * k)) & 0xff));
  return base64url_encode(raw);
}

std::optional<std::string> unpack_link_payload(std::string_view payload, std::string* why) {
  auto fail = [&](const char* w) -> std::optional<std::string> {
    if (why) *why = w;
    return std::nullopt;
  };
  if (payload.empty()) return fail("the link carries no replay");
  auto raw = base64url_decode(payload);
  // Six bytes is the least that can hold the format byte, a body and the four of the checksum.
  if (!raw || raw->size() < 6) return fail("the link is damaged (not a replay this game wrote)");
  // Looked at before the rest, so that a link in a different format is reported as such and not as
  // damaged.
  if (uint8_t((*raw)[0]) != kFormat)
    return fail("the link comes from another version of the game");
  const std::string_view body(raw->data() + 1, raw->size() - 5);
  // The cap bounds the work and memory a small payload can ask for, since the checksum can be
  // compared only after inflating.
  auto text = inflate_raw(body, kMaxLinkText);
  uint32_t want = 0;
  for (int k = 0; k < 4; ++k) want |= uint32_t(uint8_t((*raw)[raw->size() - 4 + size_t(k)])) << (8 * k);
  if (!text || crc32(*text) != want) return fail("the link is damaged (not a replay this game wrote)");
  return text;
}

}  // namespace engine
