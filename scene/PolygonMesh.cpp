/*
 * Builds a flat-coloured fan of triangles from a list of markers and gives it to the object's
 * MeshFilter. Marker positions are read once, so moving a marker shows after the next
 * refresh_polygon.
 */
#include "scene/PolygonMesh.h"

#include <memory>

#include "engine/CloneMap.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

using VornEngine::Log;

void PolygonMesh::refresh_polygon() {
    const std::string& name = sceneObject()->name();
    // Every marker is checked before building, because the loop below dereferences each one.
    for (size_t k = 0; k < pos.size(); ++k)
        if (!pos[k]) {
            Log::Error("PolygonMesh on '" + name + "': marker " + std::to_string(k) +
                       " is missing or destroyed; the mesh is kept");
            return;
        }
    auto mesh = std::make_shared<VornEngine::Mesh>();
    const auto n = static_cast<int32_t>(pos.size());
    if (n > 0) {
        // Vertex 0 is the object's origin and the fan's centre, so marker k becomes vertex k + 1.
        // Positions are relative to each marker's parent, so they fit when the markers are direct
        // children.
        mesh->vertices.push_back({0, 0, 0});
        for (auto& marker : pos) mesh->vertices.push_back(marker->transform().localPosition);
        std::vector<int32_t> triangles;
        // Four markers give (0,1,2), (0,2,3) and (0,3,4); the triangle after the loop, (0,4,1),
        // closes the ring.
        for (int32_t k = 1; k < n; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
        triangles.insert(triangles.end(), {0, n, 1});
        mesh->SetTriangles(std::move(triangles));
        // Needs the finished vertex list, since it stores one colour per vertex.
        mesh->colors.assign(mesh->vertices.size(), color);
    }
    if (!sortingLayerName.empty()) {
        if (auto* renderer = sceneObject()->GetComponent<VornEngine::MeshRenderer>()) {
            renderer->sortingLayerName = sortingLayerName;
            renderer->sortingOrder = sortingOrder;
        } else {
            Log::Warning("PolygonMesh on '" + name + "' has no MeshRenderer for its sorting layer");
        }
    }
    auto* filter = sceneObject()->GetComponent<VornEngine::MeshFilter>();
    if (!filter) {
        Log::Error("PolygonMesh on '" + name + "' has no MeshFilter to hold its mesh");
        return;
    }
    // With no markers this puts an empty mesh in place of the old one.
    filter->mesh = std::move(mesh);
}

void PolygonMesh::CopyFrom(const VornEngine::Component& source, const VornEngine::CloneMap& map) {
    Component::CopyFrom(source, map);
    auto& from = static_cast<const PolygonMesh&>(source);
    pos.clear();
    // Markers are mapped in order, as their order decides which neighbours form a triangle.
    for (auto& marker : from.pos) pos.push_back(map.Map(marker));
    sortingLayerName = from.sortingLayerName;
    sortingOrder = from.sortingOrder;
    color = from.color;
}
