#pragma once

#include <string>
#include <vector>

#include "UAdicionaUniver.h"
#include "Unit1.h"
#include "vcl/Testing.h"

// Tavrina as its start-up leaves it: both windows created in order, the main one shown and
// active. Each test gets its own application, whose end destroys the windows, and with them
// (through FormDestroy) the catalogue.
class TavrinaStarted : public vcl::testing::Shown<Form1, frmAdicionaUniver> {
protected:
    using Names = std::vector<std::string>;

    // Every name in the catalogue, in list order.
    static Names Catalogue() {
        Names names;
        for (Universidade* u : Form1->pPrincipal->listaUniversidades) names.push_back(u->getNome());
        return names;
    }
};
