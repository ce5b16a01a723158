#pragma once
// Named assets shared by all scenes: clips, materials, textures, controllers.
#include <string>

namespace host {

class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace host
