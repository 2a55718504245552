#pragma once

#include "platform/base/Color.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn
{
class Material;
class Texture;
}

namespace Autoryn::World
{
/// Something bought in the garage that shows on the vehicle; `Vehicle::InstallUpgrade` mounts it.
class AbstractUpgrade : public Component
{
public:
    AUTORYN_REFLECTED(AbstractUpgrade);

    Economy::UpgradeType Type = Economy::UpgradeType::None; // The slot that it takes
    Event<Handle<AbstractUpgrade>> UpgradeDestroyed;

protected:
    AbstractUpgrade() = default;
    void OnDestroyed() override { UpgradeDestroyed.Raise(this); }
};

/// Its object and renderers are the body part.
class BodyUpgrade final : public AbstractUpgrade
{
};

/// A paint job with a choice of colours.
class SkinUpgrade final : public AbstractUpgrade
{
public:
    AUTORYN_REFLECTED(SkinUpgrade);

    static constexpr Color NoPaint{1.0f, 1.0f, 1.0f, 0.0f};

    int SelectedColor() const { return _selectedColor; }
    /// Clamps the index to `Colors`.
    void SetSelectedColor(int index);

    const Ref<Material>& UpgradeMaterial() const { return _upgradeMaterial; }
    /// Skins with the same textures on the same body material share one material.
    void CreateMaterial(const Ref<Material>& defaultMaterial);
    void DestroyMaterial() { _upgradeMaterial.Reset(); }

    /// The colour that stands for a paint in the menus. None when the template is no skin, or has no such colour.
    static std::optional<Color> FindButtonColor(const std::string& templatePath, int index);

    std::vector<Color> Colors{NoPaint};
    std::vector<Color> SecondColor{NoPaint}; // By the same index; it may be shorter
    std::vector<Color> ButtonColors{Autoryn::Colors::White};
    Ref<Autoryn::Texture> Texture;
    Ref<Autoryn::Texture> MaskTexture;
    Event<Handle<SkinUpgrade>, int> SelectedColorChanged;

protected:
    void OnDestroyed() override;

private:
    Ref<Material> _upgradeMaterial;
    int _selectedColor = 0;
};

/// A set of wheels.
class WheelsUpgrade final : public AbstractUpgrade
{
public:
    AUTORYN_REFLECTED(WheelsUpgrade);

    /// Builds the wheels beside this object. False when they exist already.
    bool CreateWheels();
    void DestroyWheels();

    Handle<SceneObject> WheelUpgrade; // The template to build from; see VehicleHelper::GenerateWheels
    std::vector<Wheel> Wheels;
    Handle<SceneObject> WheelsRoot;

protected:
    void OnDestroyed() override;
    void OnParentChanged() override;
};
}
