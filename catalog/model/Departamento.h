/*
 * Pairs an identifier fixed at construction with a name that can be replaced.
 */
#pragma once

#include <cstdint>
#include <string>

// One department of a university.
class Departamento {
public:
    explicit Departamento(std::int32_t id);

    void setNome(const char* nome);
    std::string getNome() const;

    // Being const, it also rules out assigning one department to another.
    const std::int32_t id;

private:
    std::string nome;
};
