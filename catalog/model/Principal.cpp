#include "Principal.h"

#include <memory>

// Each sample department takes the next identifier. Members are initialised in the order of
// their declaration, the counter first, so depart1 to depart7 get 0 to 6.
Principal::Principal()
    : contIdDepart(0),
      depart1(contIdDepart++),
      depart2(contIdDepart++),
      depart3(contIdDepart++),
      depart4(contIdDepart++),
      depart5(contIdDepart++),
      depart6(contIdDepart++),
      depart7(contIdDepart++),
      itUniversidade() {
    inicializa();
}

Principal::~Principal() {
    // The added universities belong to the catalogue; the sample ones are members, whose
    // addresses the same list holds, so they are skipped.
    for (Universidade* u : listaUniversidades) {
        if (u != &univ1 && u != &univ2 && u != &univ3) delete u;
    }
}

void Principal::inicializa() {
    inicializaUniversidades();
    inicializaDepartamentos();
}

void Principal::inicializaUniversidades() {
    univ1.setNome("ZORVA");
    listaUniversidades.push_back(&univ1);
    univ2.setNome("Princeton");
    listaUniversidades.push_back(&univ2);
    univ3.setNome("Cambridge");
    listaUniversidades.push_back(&univ3);
}

void Principal::inicializaDepartamentos() {
    depart1.setNome("Eletronica ZORVA");
    depart2.setNome("Matematica ZORVA");
    depart3.setNome("Fisica ZORVA");
    depart4.setNome("Matematica Princeton");
    depart5.setNome("Fisica Pirnceton");
    depart6.setNome("Matematica Cambridge");
    depart7.setNome("Fisica Cambridge");

    listaDepartamentos.push_back(&depart1);
    listaDepartamentos.push_back(&depart2);
    listaDepartamentos.push_back(&depart3);
    listaDepartamentos.push_back(&depart4);
    listaDepartamentos.push_back(&depart5);
    listaDepartamentos.push_back(&depart6);
    listaDepartamentos.push_back(&depart7);

    univ1.setDepartamento(&depart1);
    univ1.setDepartamento(&depart2);
    univ1.setDepartamento(&depart3);
    univ2.setDepartamento(&depart4);
    univ2.setDepartamento(&depart5);
    univ3.setDepartamento(&depart6);
    univ3.setDepartamento(&depart7);
}

void Principal::incluiUniversidade(const char* nome) {
    auto nova = std::make_unique<Universidade>();
    nova->setNome(nome);
    listaUniversidades.push_back(nova.get());  // on a throw, the list is unchanged
    nova.release();
}
