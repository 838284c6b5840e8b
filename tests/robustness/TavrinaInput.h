#pragma once

// What the robustness tests feed Tavrina and hold it to: its sample, and long multi-byte text.

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace robustness {

using Names = std::vector<std::string>;

// The sample that every catalogue starts with: each university and its departments.
inline const std::vector<std::pair<std::string, Names>>& Sample() {
    static const std::vector<std::pair<std::string, Names>> sample = {
        {"ZORVA", {"Eletronica ZORVA", "Matematica ZORVA", "Fisica ZORVA"}},
        {"Princeton", {"Matematica Princeton", "Fisica Pirnceton"}},
        {"Cambridge", {"Matematica Cambridge", "Fisica Cambridge"}},
    };
    return sample;
}

// Text of exactly `bytes` bytes of UTF-8 after `head`, mixing characters of one to four
// bytes, cut only between characters.
inline std::string MultiByteText(const std::string& head, std::size_t bytes) {
    static const char* const pieces[] = {"Universidade ", "S\xc3\xa3o ", "\xe6\x9d\xb1\xe4\xba\xac ",
                                         "\xf0\x9f\x8e\x93 ", "Z\xc3\xbcrich "};
    std::string text = head;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        const std::string piece = pieces[i % std::size(pieces)];
        if (text.size() + piece.size() > bytes) {
            text.append(bytes - text.size(), 'x');
        } else {
            text += piece;
        }
    }
    text.resize(bytes);
    return text;
}

}  // namespace robustness
