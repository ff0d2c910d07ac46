#pragma once

#include <stdexcept>
#include <string>

// A missing singleton stops the step that needs it, as a missing reference does.
template <class T>
T& Required(T* instance, const char* name) {
    if (!instance) throw std::logic_error(std::string("no ") + name + " in the scene");
    return *instance;
}
