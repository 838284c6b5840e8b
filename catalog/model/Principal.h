#pragma once

#include <cstdint>
#include <list>

#include "Departamento.h"
#include "Universidade.h"

// The catalogue: a fixed sample of three universities and seven departments, plus every
// university added by name. The windows walk listaUniversidades with the shared cursor.
class Principal {
public:
    Principal();
    ~Principal();

    // The lists hold addresses of this object's own members, so a copy would point into
    // another catalogue.
    Principal(const Principal&) = delete;
    Principal& operator=(const Principal&) = delete;

    void incluiUniversidade(const char* nome);

private:
    void inicializa();
    void inicializaUniversidades();
    void inicializaDepartamentos();

public:
    std::int32_t contIdDepart;

private:

    Universidade univ1;
    Universidade univ2;
    Universidade univ3;

    Departamento depart1;
    Departamento depart2;
    Departamento depart3;
    Departamento depart4;
    Departamento depart5;
    Departamento depart6;
    Departamento depart7;

public:
    std::list<Universidade*> listaUniversidades;
    std::list<Departamento*> listaDepartamentos;
    std::list<Universidade*>::iterator itUniversidade;
};
