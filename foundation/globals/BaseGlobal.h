#pragma once
// The common base of global variables and global events: a named asset, alive for the run.

#include <string>
#include <utility>

namespace Skerrow::Globals {

class BaseGlobal {
public:
    explicit BaseGlobal(std::string name = {}) : name_(std::move(name)) {}
    virtual ~BaseGlobal() = default;
    BaseGlobal(const BaseGlobal&) = delete;
    BaseGlobal& operator=(const BaseGlobal&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace Skerrow::Globals
