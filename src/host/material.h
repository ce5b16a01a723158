#pragma once
// Textures and materials, shared assets of the content. A material is one
// object for every renderer that names it, in every scene, for the whole
// run: changing its colour or a texture slot changes all of them at once.
#include "host/asset.h"
#include "host/math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Texture : public Asset {
public:
    static constexpr const char* kKind = "Texture";
    explicit Texture(std::string name, Color color = Color::white())
        : Asset(std::move(name)), color_(color) {}
    // The flat colour it stands for while the content carries no images.
    Color color() const { return color_; }

private:
    Color color_;
};

class Material : public Asset {
public:
    static constexpr const char* kKind = "Material";
    // Fields may name a material for change at run time.
    static constexpr bool kMutable = true;
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::string name, Color color = Color::white())
        : Asset(std::move(name)), color_(color) {}

    // Not clamped: a fade may drive alpha past 1.
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    // Null for a slot that holds nothing.
    const Texture* texture(std::string_view slot) const;
    void setTexture(std::string_view slot, const Texture* texture);
    const Texture* mainTexture() const { return texture(kMainTexture); }
    void setMainTexture(const Texture* texture) { setTexture(kMainTexture, texture); }

private:
    Color color_;
    // A handful of slots: a scan beats a map.
    std::vector<std::pair<std::string, const Texture*>> slots_;
};

} // namespace host
