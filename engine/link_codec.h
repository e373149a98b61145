// Text packed small enough to travel inside a link, and back.
//
// A packed payload is URL-safe base64 (no padding) of:
//   one byte, the format (1)
//   the text as raw DEFLATE (RFC 1951)
//   four bytes, the CRC-32 of the text (little-endian)
// The same text packs to the same payload on every platform (our own encoder, no library's
// choices), and any change to a payload is caught by the checksum or by the stream itself:
// unpacking never hands back a text that was not packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The largest text a payload may unpack to: a link names a goal, not a season.
constexpr size_t kMaxLinkText = size_t(8) << 20;

std::string pack_link_payload(std::string_view text);

// The text, or nothing with `why` set to one line (no payload, a foreign format, damaged).
std::optional<std::string> unpack_link_payload(std::string_view payload, std::string* why);

// The pieces, for tests and for other callers.
std::string deflate_raw(std::string_view data);
// Nothing when the stream is not valid DEFLATE, has bytes after its last block or unset padding
// bits, or would unpack past `limit` bytes.
std::optional<std::string> inflate_raw(std::string_view stream, size_t limit);
uint32_t crc32(std::string_view data);
std::string base64url_encode(std::string_view data);
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace engine
