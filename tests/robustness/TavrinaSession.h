#pragma once

// Tavrina as the start-up leaves it, for the robustness tests: both windows created in order,
// the main one shown and active.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UAdicionaUniver.h"
#include "Unit1.h"
#include "vcl/Testing.h"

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

class TavrinaSession : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<TApplication>();
        Application->CreateForm(Form1);
        Application->CreateForm(frmAdicionaUniver);
        Form1->Show();
        vcl::testing::Activate(Form1);
    }
    void TearDown() override {
        app_.reset();  // destroys the windows; FormDestroy deletes the catalogue
        Form1 = nullptr;
        frmAdicionaUniver = nullptr;
    }

    static Names Catalogue() {
        Names names;
        for (Universidade* u : Form1->pPrincipal->listaUniversidades) names.push_back(u->getNome());
        return names;
    }

private:
    std::unique_ptr<TApplication> app_;
};

}  // namespace robustness
