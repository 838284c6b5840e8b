#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "FailingAllocator.h"
#include "Principal.h"

namespace {

struct Expected {
    std::string universidade;
    std::vector<std::pair<int, std::string>> departamentos;  // id, name
};

const std::vector<Expected> kSample = {
    {"ZORVA", {{0, "Eletronica ZORVA"}, {1, "Matematica ZORVA"}, {2, "Fisica ZORVA"}}},
    {"Princeton", {{3, "Matematica Princeton"}, {4, "Fisica Pirnceton"}}},
    {"Cambridge", {{5, "Matematica Cambridge"}, {6, "Fisica Cambridge"}}},
};

// Walks the list the way the windows do: with the catalogue's own cursor.
std::vector<std::string> walkNames(Principal& p) {
    std::vector<std::string> names;
    for (p.itUniversidade = p.listaUniversidades.begin(); p.itUniversidade != p.listaUniversidades.end();
         ++p.itUniversidade) {
        names.push_back((*p.itUniversidade)->getNome());
    }
    return names;
}

TEST(Principal, NewCatalogueHoldsTheSampleInOrder) {
    Principal p;
    ASSERT_EQ(p.listaUniversidades.size(), kSample.size());
    auto it = p.listaUniversidades.begin();
    std::vector<Departamento*> attached;
    for (const Expected& e : kSample) {
        Universidade* u = *it++;
        EXPECT_EQ(u->getNome(), e.universidade);
        ASSERT_EQ(u->departamentos.size(), e.departamentos.size()) << e.universidade;
        for (std::size_t i = 0; i < e.departamentos.size(); ++i) {
            EXPECT_EQ(u->departamentos[i]->id, e.departamentos[i].first);
            EXPECT_EQ(u->departamentos[i]->getNome(), e.departamentos[i].second);
            attached.push_back(u->departamentos[i]);
        }
    }
    // Every department once, in creation order, identifiers 0 to 6.
    EXPECT_EQ(std::vector<Departamento*>(p.listaDepartamentos.begin(), p.listaDepartamentos.end()), attached);
    EXPECT_EQ(p.contIdDepart, 7);
}

TEST(Principal, AdditionsKeepTheirOrderAndTouchNothingElse) {
    Principal p;
    const std::vector<Departamento*> departsBefore(p.listaDepartamentos.begin(), p.listaDepartamentos.end());
    // Empty names, repeats, blanks, case and bytes outside ASCII are all kept as given.
    const std::vector<std::string> added = {"", "Princeton", "  Sorbonne ", "princeton", "S\xc3\xa3o Paulo", ""};
    for (const std::string& name : added) p.incluiUniversidade(name.c_str());

    std::vector<std::string> expected = {"ZORVA", "Princeton", "Cambridge"};
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(walkNames(p), expected);

    auto it = p.listaUniversidades.begin();
    std::advance(it, 3);
    for (; it != p.listaUniversidades.end(); ++it) EXPECT_TRUE((*it)->departamentos.empty());
    EXPECT_EQ(std::vector<Departamento*>(p.listaDepartamentos.begin(), p.listaDepartamentos.end()), departsBefore);
    EXPECT_EQ(p.contIdDepart, 7);
    // A walk from the start meets the sample "Princeton" before the added one.
    EXPECT_EQ((*std::next(p.listaUniversidades.begin()))->departamentos.size(), 2u);
}

TEST(Principal, CursorOnTheLastUniversityAdvancesOntoANewOne) {
    Principal p;
    p.itUniversidade = std::prev(p.listaUniversidades.end());
    ASSERT_EQ((*p.itUniversidade)->getNome(), "Cambridge");
    p.incluiUniversidade("Oxford");
    ++p.itUniversidade;
    ASSERT_NE(p.itUniversidade, p.listaUniversidades.end());
    EXPECT_EQ((*p.itUniversidade)->getNome(), "Oxford");
}

TEST(Nome, SetReplacesAndGetReturnsACopy) {
    Universidade u;
    Departamento d(41);
    EXPECT_EQ(u.getNome(), "");
    EXPECT_EQ(d.getNome(), "");

    char buffer[] = "Primeiro";
    u.setNome(buffer);
    d.setNome(buffer);
    buffer[0] = 'X';  // the caller keeps its buffer
    EXPECT_EQ(u.getNome(), "Primeiro");

    u.setNome("Segundo");
    d.setNome("Segundo");
    std::string copia = u.getNome();
    copia += " alterado";
    std::string copiaD = d.getNome();
    copiaD.clear();
    EXPECT_EQ(u.getNome(), "Segundo");
    EXPECT_EQ(d.getNome(), "Segundo");
    EXPECT_EQ(d.id, 41);
}

TEST(Nome, LongNamesAreKeptWhole) {
    const std::string big(1 << 20, 'n');
    Principal p;
    p.incluiUniversidade(big.c_str());
    EXPECT_EQ(p.listaUniversidades.back()->getNome(), big);
}

TEST(Universidade, DepartmentsAreBorrowedAndRepeatsKept) {
    Departamento d(0);
    {
        Universidade u;
        u.setDepartamento(&d);
        u.setDepartamento(&d);
        EXPECT_EQ(u.departamentos, (std::vector<Departamento*>{&d, &d}));
    }
    d.setNome("ainda vivo");  // the university's destruction left the department alone
    EXPECT_EQ(d.getNome(), "ainda vivo");
}

// Every allocation that incluiUniversidade makes is failed in turn: the error reaches the
// caller, the list is as it was, and what was allocated before the failure is released.
TEST(Principal, FailedAdditionLeavesTheListAsItWas) {
    Principal p;
    p.incluiUniversidade("Oxford");
    const std::string longName(100, 'x');  // long enough to need its own allocation
    const std::vector<std::string> before = walkNames(p);

    long failures = 0;
    for (long n = 1;; ++n) {
        const long liveBefore = failing_allocator::live();
        failing_allocator::failAt(n);
        try {
            p.incluiUniversidade(longName.c_str());
        } catch (const std::bad_alloc&) {
            failing_allocator::failAt(0);
            ++failures;
            EXPECT_EQ(failing_allocator::live(), liveBefore) << "still allocated after allocation " << n << " failed";
            EXPECT_EQ(walkNames(p), before) << "allocation " << n;
            continue;
        }
        failing_allocator::failAt(0);
        break;
    }
    EXPECT_GE(failures, 3);  // the university, its name and the list node
    std::vector<std::string> after = before;
    after.push_back(longName);
    EXPECT_EQ(walkNames(p), after);
}

// The added universities go with the catalogue; the sample ones live inside it, and a delete
// of one of them would fail under the sanitizers.
TEST(Principal, DestroyingAfterAdditionsReleasesWhatItCreated) {
    const long before = failing_allocator::live();
    auto* p = new Principal;
    for (int i = 0; i < 100; ++i) p->incluiUniversidade(std::to_string(i).c_str());
    EXPECT_GT(failing_allocator::live(), before + 100);
    delete p;
    EXPECT_EQ(failing_allocator::live(), before);
}

}  // namespace
