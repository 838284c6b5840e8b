/*
 * Keeps a university's own copy of its name and the attached department pointers, in the order
 * given, repeats included.
 */
#include "Universidade.h"

Universidade::Universidade() = default;

void Universidade::setNome(const char* nome) { this->nome = nome; }

std::string Universidade::getNome() const { return nome; }

void Universidade::setDepartamento(Departamento* departamento) {
    departamentos.push_back(departamento);
}
