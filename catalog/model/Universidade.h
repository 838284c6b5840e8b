#pragma once

#include <string>
#include <vector>

class Departamento;

// A university and the departments attached to it. The department pointers are borrowed.
class Universidade {
public:
    Universidade();

    void setNome(const char* nome);
    std::string getNome() const;
    void setDepartamento(Departamento* departamento);

private:
    std::string nome;

public:
    std::vector<Departamento*> departamentos;
};
