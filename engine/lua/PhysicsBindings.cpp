// The 2-D physics and the tile maps as the scripts see them: colliders, bodies, contacts, the
// platform effector, the Physics2D queries, grids, tile maps and tiles, and the fixed step's
// length on VornEngine.Time. Cells cross as whole numbers x, y (and z, 0 when left out).
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Collision2D.h"
#include "engine/EdgeCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/PlatformEffector2D.h"
#include "engine/PolygonCollider2D.h"
#include "engine/Tilemap.h"
#include "engine/TilemapRenderer.h"
#include "engine/Time.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {
namespace {

using Cell = std::tuple<int32_t, int32_t, int32_t>;

// Gives the cell as x, y, z in that order. An empty optional is thrown as an error rather than
// handed back as an empty result, so a script that asks for the cell of a position either gets
// three numbers or fails. WorldToCell and LocalToCell both return through here.
Cell ToTuple(std::optional<GridCell> cell) {
    if (!cell) throw std::invalid_argument("the position names no cell");
    return {cell->x, cell->y, cell->z};
}

// Copies the hit into an object with shared ownership, so the record can outlive the query that
// made it. A miss becomes a null pointer.
std::shared_ptr<RaycastHit2D> Shared(std::optional<RaycastHit2D> hit) {
    return hit ? std::make_shared<RaycastHit2D>(*hit) : nullptr;
}

// Binds Collider2D ahead of the four shapes that name it as their base, then the body, the contact
// record and the effector. Component, the base of three classes here, is not bound by this
// function.
void BindColliders(lua_State* L) {
    // In IsTouching only the receiver goes through Self. The other collider is passed on as it
    // arrives, so what a null argument means is decided by Collider2D::IsTouching.
    Class<Collider2D>(L, "VornEngine.Collider2D")
        .base<Component>()
        .field("isTrigger", &Collider2D::isTrigger)
        .field("usedByEffector", &Collider2D::usedByEffector)
        .field("offset", &Collider2D::offset)
        .property("attachedRigidbody", &Collider2D::attachedRigidbody)
        .property("bounds", &Collider2D::bounds)
        .method("OverlapPoint", &Collider2D::OverlapPoint)
        .method("IsTouching", [](Collider2D* c, Collider2D* other) { return Self(c)->IsTouching(other); });
    Class<BoxCollider2D>(L, "VornEngine.BoxCollider2D")
        .base<Collider2D>()
        .field("size", &BoxCollider2D::size);
    Class<CircleCollider2D>(L, "VornEngine.CircleCollider2D")
        .base<Collider2D>()
        .field("radius", &CircleCollider2D::radius);
    // GetTotalPointCount is worked out from the points on each call, so it follows a change to
    // them without a stored count: with five points it gives 5.
    Class<PolygonCollider2D>(L, "VornEngine.PolygonCollider2D")
        .base<Collider2D>()
        .field("points", &PolygonCollider2D::points)
        .method("GetTotalPointCount",
                [](PolygonCollider2D* c) { return static_cast<int>(Self(c)->points.size()); });
    // pointCount and edgeCount are bound to members of the collider itself, so the rule that
    // relates the two stays in EdgeCollider2D and is not repeated here.
    Class<EdgeCollider2D>(L, "VornEngine.EdgeCollider2D")
        .base<Collider2D>()
        .field("points", &EdgeCollider2D::points)
        .property("pointCount", &EdgeCollider2D::pointCount)
        .property("edgeCount", &EdgeCollider2D::edgeCount);

    // The bodyType setter below accepts the numbers 0 to 2. An enumerator added here with a value
    // outside that range also needs the check there widened.
    Enum<RigidbodyType2D>(L, "VornEngine.RigidbodyType2D",
                          {{"Dynamic", RigidbodyType2D::Dynamic},
                           {"Kinematic", RigidbodyType2D::Kinematic},
                           {"Static", RigidbodyType2D::Static}});
    // The body type crosses as a plain int in both directions, while isKinematic goes through its
    // own getter and setter pair. position and rotation are given a getter alone; a script moves
    // the body through MovePosition and MoveRotation, or by its velocities.
    Class<Rigidbody2D>(L, "VornEngine.Rigidbody2D")
        .base<Component>()
        .property(
            "bodyType", [](Rigidbody2D* b) { return static_cast<int>(Self(b)->bodyType); },
            [](Rigidbody2D* b, int type) {
                // The cast below would accept any int, so the range is tested first: 0, 1 and 2
                // pass, -1 and 3 throw. The throw comes before the write, so a rejected number
                // leaves the body as it was.
                if (type < 0 || type > 2) throw std::invalid_argument("unknown body type");
                Self(b)->bodyType = static_cast<RigidbodyType2D>(type);
            })
        .property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::SetIsKinematic)
        .field("velocity", &Rigidbody2D::velocity)
        .field("angularVelocity", &Rigidbody2D::angularVelocity)
        .field("simulated", &Rigidbody2D::simulated)
        .field("useFullKinematicContacts", &Rigidbody2D::useFullKinematicContacts)
        .property("position", &Rigidbody2D::position)
        .property("rotation", &Rigidbody2D::rotation)
        .method("MovePosition", &Rigidbody2D::MovePosition)
        .method("MoveRotation", &Rigidbody2D::MoveRotation);

    // Indexes of GetContact start at 0.
    Class<Collision2D>(L, "VornEngine.Collision2D")
        .field("collider", &Collision2D::collider)
        .field("otherCollider", &Collision2D::otherCollider)
        .field("rigidbody", &Collision2D::rigidbody)
        .field("otherRigidbody", &Collision2D::otherRigidbody)
        .property("contacts", [](Collision2D* c) { return Self(c)->contacts; })
        .property("contactCount", &Collision2D::contactCount)
        .method("GetContact", &Collision2D::GetContact)
        .property("relativeVelocity", [](Collision2D* c) { return Self(c)->relativeVelocity; })
        .field("enabled", &Collision2D::enabled)
        .property("sceneObject", &Collision2D::sceneObject)
        .property("transform", [](Collision2D* c) -> Transform* {
            // sceneObject() may return null, and transform() is called on the object itself, so
            // the pointer is tested before its transform's address is taken. A collision without a
            // scene object gives a null transform.
            SceneObject* o = Self(c)->sceneObject();
            return o ? &o->transform() : nullptr;
        });

    // All of these are bound straight to data members, with no checking lambda between as bodyType
    // has. A limit on an arc or offset would need a property with a setter in place of the field.
    Class<PlatformEffector2D>(L, "VornEngine.PlatformEffector2D")
        .base<Component>()
        .field("useOneWay", &PlatformEffector2D::useOneWay)
        .field("useOneWayGrouping", &PlatformEffector2D::useOneWayGrouping)
        .field("surfaceArc", &PlatformEffector2D::surfaceArc)
        .field("rotationalOffset", &PlatformEffector2D::rotationalOffset)
        .field("useSideFriction", &PlatformEffector2D::useSideFriction)
        .field("useSideBounce", &PlatformEffector2D::useSideBounce)
        .field("sideArc", &PlatformEffector2D::sideArc)
        .field("useColliderMask", &PlatformEffector2D::useColliderMask)
        .field("colliderMask", &PlatformEffector2D::colliderMask);
}

void BindQueries(lua_State* L) {
    // The point, normal, distance and fraction are given getters alone, so the binding offers no
    // setter for the measured result of a ray.
    Class<RaycastHit2D>(L, "VornEngine.RaycastHit2D")
        .field("collider", &RaycastHit2D::collider)
        .field("rigidbody", &RaycastHit2D::rigidbody)
        .property("point", [](RaycastHit2D* h) { return Self(h)->point; })
        .property("normal", [](RaycastHit2D* h) { return Self(h)->normal; })
        .property("distance", [](RaycastHit2D* h) { return Self(h)->distance; })
        .property("fraction", [](RaycastHit2D* h) { return Self(h)->fraction; })
        .property("transform", [](RaycastHit2D* h) -> Transform* {
            // The transform is taken from the collider, not from the rigidbody, so a hit whose
            // collider is null has a null transform even if its rigidbody is set.
            Collider2D* c = Self(h)->collider.get();
            return c ? &c->transform() : nullptr;
        });
    // Raycast gives a hit record, or nil when the ray hits nothing.
    Class<Physics2D>(L, "VornEngine.Physics2D")
        .staticField("queriesHitTriggers", &Physics2D::queriesHitTriggers)
        .staticField("queriesStartInColliders", &Physics2D::queriesStartInColliders)
        .function("OverlapPoint", [](Vector2 p) { return Physics2D::OverlapPoint(p); })
        .function("OverlapCircle", [](Vector2 c, float r) { return Physics2D::OverlapCircle(c, r); })
        .function("OverlapBox",
                  [](Vector2 c, Vector2 size, float angle) { return Physics2D::OverlapBox(c, size, angle); })
        .function("Raycast",
                  [](Vector2 origin, Vector2 direction, std::optional<float> distance) {
                      // A distance left out becomes infinity, which puts no limit on the ray's
                      // length. Only a missing value is replaced: 5 is passed as 5, and 0 stays 0
                      // rather than meaning unlimited.
                      return Shared(Physics2D::Raycast(
                          origin, direction, distance.value_or(std::numeric_limits<float>::infinity())));
                  })
        .function("IsTouching", [](Collider2D* a, Collider2D* b) { return Physics2D::IsTouching(a, b); });

    // fixedDeltaTime is read from Time but written through the Engine, so a new step takes the
    // engine's own path instead of being stored in Time directly. fixedTime has no setter.
    Class<Time>(L, "VornEngine.Time")
        .staticProperty(
            "fixedDeltaTime", [] { return Time::fixedDeltaTime(); },
            [](float step) { Engine::Get().SetFixedDeltaTime(step); })
        .staticProperty("fixedTime", [] { return Time::fixedTime(); });
}

void BindTilemaps(lua_State* L) {
    using G = GridLayout;
    // Builds a cell from loose numbers: (3, 4) gives {3, 4, 0} and (3, 4, 2) gives {3, 4, 2}. The
    // methods below capture this helper by value because they are called after BindTilemaps has
    // returned, when a reference to it would dangle.
    auto cell = [](int32_t x, int32_t y, std::optional<int32_t> z) { return GridCell{x, y, z.value_or(0)}; };
    // The two directions differ in how they can fail. Cell to position returns its result as it
    // is, while position to cell goes through ToTuple and throws when there is no cell.
    Class<GridLayout>(L, "VornEngine.GridLayout")
        .base<Component>()
        .field("cellSize", &G::cellSize)
        .field("cellGap", &G::cellGap)
        .method("CellToWorld",
                [cell](G* g, int32_t x, int32_t y, std::optional<int32_t> z) {
                    return Self(g)->CellToWorld(cell(x, y, z));
                })
        .method("CellToLocal",
                [cell](G* g, int32_t x, int32_t y, std::optional<int32_t> z) {
                    return Self(g)->CellToLocal(cell(x, y, z));
                })
        .method("GetCellCenterWorld",
                [cell](G* g, int32_t x, int32_t y, std::optional<int32_t> z) {
                    return Self(g)->GetCellCenterWorld(cell(x, y, z));
                })
        .method("WorldToCell", [](G* g, Vector3 p) { return ToTuple(Self(g)->WorldToCell(p)); })
        .method("LocalToCell", [](G* g, Vector3 p) { return ToTuple(Self(g)->LocalToCell(p)); });

    // New makes the tile under shared ownership, the same form SetTile takes, so a script and
    // several cells can refer to one tile. The name may be left out.
    Class<TileBase>(L, "VornEngine.Tilemaps.TileBase")
        .function(
            "New",
            [](std::optional<std::string> name) { return std::make_shared<TileBase>(name.value_or("")); })
        .field("name", &TileBase::name)
        .field("color", &TileBase::color)
        .field("sprite", &TileBase::sprite);

    // SetTile(x, y, tile) or SetTile(x, y, z, tile); nil clears the cell.
    using M = Tilemap;
    // With GridLayout as its base, a tile map also offers the cell conversions bound above.
    // SetTile needs two overloads because the optional z stands before the tile; GetTile and
    // HasTile have z last and can use std::optional. layoutGrid casts const away because the
    // binding hands out a pointer to non-const.
    Class<Tilemap>(L, "VornEngine.Tilemaps.Tilemap")
        .base<GridLayout>()
        .method("SetTile",
                [](M* m, int32_t x, int32_t y, std::shared_ptr<TileBase> t) {
                    // The z of 0 matches the default in GetTile and HasTile, so a tile set with
                    // SetTile(2, 5, tile) is found again by GetTile(2, 5): both name the cell {2,
                    // 5, 0}.
                    Self(m)->SetTile({x, y, 0}, std::move(t));
                })
        .method("SetTile",
                [](M* m, int32_t x, int32_t y, int32_t z, std::shared_ptr<TileBase> t) {
                    Self(m)->SetTile({x, y, z}, std::move(t));
                })
        .method("GetTile", [cell](M* m, int32_t x, int32_t y,
                                  std::optional<int32_t> z) { return Self(m)->GetTile(cell(x, y, z)); })
        .method("HasTile", [cell](M* m, int32_t x, int32_t y,
                                  std::optional<int32_t> z) { return Self(m)->HasTile(cell(x, y, z)); })
        .method("ClearAllTiles", &M::ClearAllTiles)
        .method("GetUsedTilesCount", &M::GetUsedTilesCount)
        .property("tileCount", &M::tileCount)
        .property("layoutGrid", [](M* m) { return const_cast<GridLayout*>(&Self(m)->layoutGrid()); });
    // Adds no members of its own; what a script can use comes from Renderer, which BindRenderers
    // binds.
    Class<TilemapRenderer>(L, "VornEngine.Tilemaps.TilemapRenderer").base<Renderer>();
}

}  // namespace

// Colliders come first, so Collider2D and Rigidbody2D are bound before the queries and hit records
// that hand them out.
void BindPhysics(lua_State* L) {
    BindColliders(L);
    BindQueries(L);
    BindTilemaps(L);
}

}  // namespace VornEngine::Lua
