#pragma once
// Thrown when something a component needs is not set and cannot be found.
#include <stdexcept>
#include <string>

namespace VornEngine {

class MissingReferenceException : public std::runtime_error {
public:
    explicit MissingReferenceException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace VornEngine
