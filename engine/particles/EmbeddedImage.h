#pragma once
// Pictures carried inside data files as text: base64 of a PNG, optionally gzip'd or zlib'd.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

// False (with a reason in *error) on a character outside the base64 alphabet or bad padding.
bool decodeBase64(const std::string& text, std::vector<uint8_t>& out, std::string* error);
// Inflates gzip or zlib data; other data is passed through unchanged. False on corrupt data or
// when it would grow past maxBytes.
bool inflateIfCompressed(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t maxBytes,
                         std::string* error);
// The whole chain; a new texture (reference owned by the caller) or nullptr with *error set.
Texture* decodeEmbeddedImage(const std::string& base64, const std::string& name, std::string* error);

}  // namespace engine
