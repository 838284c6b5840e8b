#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UAdicionaUniver.h"
#include "Unit1.h"
#include "vcl/Testing.h"

// Tavrina as its start-up leaves it: both windows created in order, the main one shown and
// active. Each test gets its own application, whose end destroys the windows, and with them
// (through FormDestroy) the catalogue.
class TavrinaStarted : public ::testing::Test {
protected:
    using Names = std::vector<std::string>;

    void SetUp() override {
        app_ = std::make_unique<TApplication>();
        Application->CreateForm(Form1);
        Application->CreateForm(frmAdicionaUniver);
        Form1->Show();
        vcl::testing::Activate(Form1);
    }
    void TearDown() override {
        app_.reset();
        Form1 = nullptr;
        frmAdicionaUniver = nullptr;
    }

    // Every name in the catalogue, in list order.
    static Names Catalogue() {
        Names names;
        for (Universidade* u : Form1->pPrincipal->listaUniversidades) names.push_back(u->getNome());
        return names;
    }

private:
    std::unique_ptr<TApplication> app_;
};
