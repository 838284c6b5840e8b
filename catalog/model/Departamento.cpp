/*
 * Stores a department's fixed identifier and its own copy of a name.
 */
#include "Departamento.h"

Departamento::Departamento(std::int32_t id) : id(id) {}

void Departamento::setNome(const char* nome) { this->nome = nome; }

std::string Departamento::getNome() const { return nome; }
