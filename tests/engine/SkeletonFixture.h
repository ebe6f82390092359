#pragma once
// A small skeleton for the skeletal stand-in's tests. Data at scale 0.5 with bones "root" and
// "arm" (under root at (10, 0), turned 90 degrees) and three slots in draw order: "body" on root
// showing the region attachment "torso" (16 x 8), "weapon" on arm showing the mesh attachment
// "sword" (a 10 x 20 quad, size 16 x 16, colour half red) and "hat" on root showing nothing. Its
// atlas "body" has one 64 x 64 page drawn by `bodyMaterial` with regions "torso" (0, 0, 32, 16)
// and "sword" (32, 0, 32, 32). A second atlas "dress" (a 128 x 128 page) has "axe" (0, 0, 64, 32)
// and "cap" (64, 64, 16, 8).
#include <memory>

#include "engine/Material.h"
#include "engine/SkeletonAtlasAsset.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonMeshAttachment.h"
#include "engine/SkeletonRegionAttachment.h"
#include "engine/Texture.h"

struct SkeletonFixture {
    SkeletonFixture() {
        using namespace VornEngine;
        bodyTexture =
            std::make_shared<Texture>("body", TextureData{64, 64, std::string(64 * 64 * 4, '\x7f')});
        bodyMaterial = std::make_shared<Material>(nullptr);
        bodyMaterial->SetMainTexture(bodyTexture);
        auto body = std::make_shared<SkeletonAtlas>();
        auto page = body->AddPage("body.png", 64, 64, bodyTexture, bodyMaterial);
        auto torso = body->AddRegion("torso", page, 0, 0, 32, 16);
        auto swordRegion = body->AddRegion("sword", page, 32, 0, 32, 32);
        bodyAtlas = std::make_shared<SkeletonAtlasAsset>("body", body);

        auto dress = std::make_shared<SkeletonAtlas>();
        auto dressPage = dress->AddPage("dress.png", 128, 128);
        dress->AddRegion("axe", dressPage, 0, 0, 64, 32);
        dress->AddRegion("cap", dressPage, 64, 64, 16, 8);
        dressAtlas = std::make_shared<SkeletonAtlasAsset>("dress", dress);

        data = std::make_shared<SkeletonData>();
        data->name = "hero";
        data->scale = 0.5f;
        data->bones = {{"root"}, {"arm", 0, 10, 0, 90}};
        data->slots = {{"body", 0, {}, "torso"}, {"weapon", 1, {}, "sword"}, {"hat", 0, {}, ""}};
        data->atlasAssets = {bodyAtlas};
        data->AddAttachment(0, SkeletonRegionAttachment::FromRegion(torso, "torso", data->scale));
        sword = std::make_shared<SkeletonMeshAttachment>("sword");
        sword->region = swordRegion;
        sword->vertices = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
        sword->regionUVs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        sword->triangles = {0, 1, 2, 2, 3, 0};
        sword->width = sword->height = 16;
        sword->color = {1, 0.5f, 0.5f, 1};
        data->AddAttachment(1, sword);
    }

    std::shared_ptr<VornEngine::Texture> bodyTexture;
    std::shared_ptr<VornEngine::Material> bodyMaterial;
    std::shared_ptr<VornEngine::SkeletonAtlasAsset> bodyAtlas, dressAtlas;
    std::shared_ptr<VornEngine::SkeletonMeshAttachment> sword;
    std::shared_ptr<VornEngine::SkeletonData> data;
};
