// label: integration
// Asset bundles on real files: the format's round trip, damaged and hostile files, synchronous
// and asynchronous loads, unloading, the set of loaded bundles and the dependency manifest.
#include "engine/AssetBundle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BundleManifest.h"
#include "engine/BundleWorker.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/SceneObject.h"
#include "engine/SceneTemplate.h"
#include "engine/SpriteAtlas.h"
#include "engine/TextAsset.h"
#include "engine/Texture.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

// Builds small bundles in memory with BundleWriter, writes them to a temporary folder and checks
// what AssetBundle makes of them. The fixture starts with a reset engine and gathers error lines
// in `errors`, so a test can check both the result and how many failures were logged. Asynchronous
// tests start operations, then let Await drain the worker and step frames until the completions
// arrive. Handles show which objects survive an unload, where a raw pointer could not. The tests
// for damaged input patch single fields of a good file or assemble one byte by byte, so their
// offsets depend on the exact file layout.
TextureData Pixels(uint32_t w, uint32_t h) {
    TextureData t{w, h, {}};
    // Neighbouring bytes differ, so a shifted or reordered copy shows up in a comparison. A 2x3
    // texture gets 2 * 3 * 4 = 24 bytes with the values 0 to 23.
    for (uint32_t i = 0; i < w * h * 4; ++i) t.pixels.push_back(static_cast<char>(i));
    return t;
}

// One asset of every stored type.
BundleWriter EveryType() {
    BundleWriter w;
    // The explicit length matters: built from the literal alone, the string would end at the NUL
    // and hold just "hello".
    w.Add("readme", std::string("hello\0bytes", 11));
    w.Add("palette", Pixels(2, 3));
    w.Add("coin", SpriteData{"coin", "palette", {0, 1, 2, 1}});
    w.Add("icons", AtlasData{{{"red", "palette", {0, 0, 1, 1}}, {"green", "palette", {1, 0, 1, 1}}}});
    w.Add("button", MaterialData{"UI/Default", {{"_MainTex", "palette"}, {"_Alpha", "1"}}});
    // "Deep" is active itself but sits under the inactive "Hidden", so the round trip can tell an
    // object's own flag from its state in the hierarchy.
    w.Add("panel",
          TemplateNode{"Panel", true, {{"Title", true, {}}, {"Hidden", false, {{"Deep", true, {}}}}}});
    return w;
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::CaptureLog(errors, {LogType::Error});
    }
    // Runs before the fixture's members are destroyed, so the engine is reset while the folder and
    // the error list still exist.
    void TearDown() override { Engine::Reset(); }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = tmp / name;
        VornTest::WriteFile(path, bytes);
        return path;
    }
    // Lets the worker finish what was queued, then steps a frame to deliver the completions.
    bool Await(const AsyncOperation& op) {
        // The limit of ten rounds makes an operation that never completes return false and fail
        // its test, rather than hang the run.
        for (int i = 0; i < 10 && !op.isDone(); ++i) {
            BundleWorker::Flush();
            Engine::Get().Step(1.0f / 60);
        }
        return op.isDone();
    }

    VornTest::TempFolder tmp;
    std::vector<std::string> errors;
};

TEST_F(AssetBundleTest, EveryTypeRoundTripsByNameAndType) {
    AssetBundle* b = AssetBundle::LoadFromFile(Write("every", EveryType().Finish()));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "every");
    // Names come back in the order of the Add calls, not sorted.
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"readme", "palette", "coin", "icons", "button", "panel"}));
    EXPECT_TRUE(b->Contains("coin"));
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(b->Contains("Coin"));

    auto* text = b->LoadAsset<TextAsset>("readme");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->bytes(), std::string("hello\0bytes", 11));  // bytes unchanged, NUL included

    auto* tex = dynamic_cast<Texture*>(b->LoadAsset("palette", AssetType::Texture));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 3);
    EXPECT_EQ(tex->pixels(), Pixels(2, 3).pixels);

    auto* sprite = b->LoadAsset<SpriteAsset>("coin");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), "palette");
    EXPECT_EQ(sprite->rect(), (Rect{0, 1, 2, 1}));

    auto* atlas = b->LoadAsset<SpriteAtlas>("icons");
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->GetSprite("green"), nullptr);
    EXPECT_EQ(atlas->GetSprite("green")->rect(), (Rect{1, 0, 1, 1}));
    EXPECT_EQ(atlas->GetSprite("blue"), nullptr);

    auto* material = b->LoadAsset<Material>("button");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName(), "UI/Default");
    ASSERT_NE(material->GetProperty("_Alpha"), nullptr);
    EXPECT_EQ(*material->GetProperty("_Alpha"), "1");

    auto* panel = b->LoadAsset<SceneTemplate>("panel");
    ASSERT_NE(panel, nullptr);
    SceneObject* made = panel->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Panel");
    ASSERT_EQ(made->children().size(), 2u);
    // Child 1 is "Hidden". Its child keeps its own flag set through Instantiate, yet counts as
    // inactive because its parent is.
    EXPECT_FALSE(made->children()[1]->activeSelf());
    EXPECT_TRUE(made->children()[1]->children()[0]->activeSelf());
    EXPECT_FALSE(made->children()[1]->children()[0]->activeInHierarchy());

    // The type test: another type gives nothing, AssetType::Object anything; a name is loaded once.
    EXPECT_EQ(b->LoadAsset("palette", AssetType::Sprite), nullptr);
    // Compares pointers: the second load must return the object made by the first, not an equal
    // copy.
    EXPECT_EQ(b->LoadAsset("palette", AssetType::Object), tex);
    EXPECT_TRUE(tex->IsA(AssetType::Texture));
    EXPECT_TRUE(tex->IsA(AssetType::Object));
    EXPECT_FALSE(tex->IsA(AssetType::Material));
    EXPECT_EQ(b->LoadAsset("missing"), nullptr);
    std::vector<Asset*> sprites = b->LoadAllAssets(AssetType::Sprite);
    // Only "coin" is listed. The sprites "red" and "green" inside the atlas are not assets of the
    // bundle in their own right.
    EXPECT_EQ(sprites, (std::vector<Asset*>{sprite}));
    EXPECT_EQ(b->LoadAllAssets().size(), 6u);
    // Asking for a missing name or the wrong type is an ordinary null result and logs no error,
    // unlike a damaged file.
    EXPECT_TRUE(errors.empty());

    // An asset destroyed after its load is loaded anew.
    Handle<Asset> old = text;
    Object::Destroy(text);
    // After this frame `text` must not be used; only the handle can still be asked whether the
    // object lives.
    Engine::Get().Step(1.0f / 60);
    EXPECT_FALSE(old);
    // The bundle must notice that its remembered object is gone and parse the payload again. The
    // new object may reuse the old address, so the test looks at its state and content instead of
    // comparing pointers.
    Asset* fresh = b->LoadAsset("readme");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
    EXPECT_EQ(static_cast<TextAsset*>(fresh)->bytes(), std::string("hello\0bytes", 11));
}

TEST_F(AssetBundleTest, DamagedAndHostileFilesLoadAsNoneWithALogLine) {
    BundleWriter w;
    w.Add("a", std::string("abc"));
    w.Add("b", Pixels(1, 1));
    const std::string good = w.Finish();
    // Layout of `good`: magic 0-3, version 4-7, count 8-11, entry "a" 12-31 (type 12, name 13-15,
    // offset 16-23, size 24-31), entry "b" 32-51, payloads from 52.
    auto with = [&](size_t at, std::string bytes) {
        std::string s = good;
        // Overwrites in place and keeps the file's length, so the other fields stay at the offsets
        // listed above and one fault is tested at a time.
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Encodes a number as eight bytes, lowest first, as the offset and size fields store it. For
    // example, 1,000,000 is 0x0F4240 and becomes 40 42 0F followed by five zero bytes.
    auto u64 = [](uint64_t v) {
        std::string s;
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    // The patched fields belong to entry "a", except in NameTwice, which renames "b" at byte 35.
    // In TruncatedInEntry, 28 bytes remain after the 12-byte header, too few for two entries of at
    // least 19 bytes. SizeOverflowing guards the range check: offset 52 plus size 2^64 - 11 wraps
    // round to 41, which looks as if it were inside the file, so the check must not rely on a
    // plain sum. OffsetIntoTheHeader points inside the file, but before the payloads.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"Empty", "", "bad magic"},
        {"TruncatedInMagic", good.substr(0, 2), "bad magic"},
        {"BadMagic", with(0, "VNAX"), "bad magic"},
        {"TruncatedInVersion", good.substr(0, 6), "truncated header"},
        {"BadVersion", with(4, std::string("\x02\0\0\0", 4)), "unsupported bundle version 2"},
        {"TruncatedInCount", good.substr(0, 10), "truncated header"},
        {"CountTooLarge", with(8, std::string("\xff\xff\xff\x0f", 4)), "larger than the header can hold"},
        {"TruncatedInEntry", good.substr(0, 40), "larger than the header can hold"},
        {"TruncatedInPayloads", good.substr(0, good.size() - 2), "lies outside the file"},
        {"UnknownType", with(12, "\x09"), "unknown asset type 9"},
        {"ObjectIsNoStoredType", with(12, std::string("\0", 1)), "unknown asset type 0"},
        {"EmptyName", with(13, std::string("\0\0", 2)), "an asset without a name"},
        {"OffsetPastTheEnd", with(16, u64(1'000'000)), "lies outside the file"},
        {"OffsetIntoTheHeader", with(16, u64(4)), "lies outside the file"},
        {"SizeOverflowing", with(24, u64(~0ull - 10)), "lies outside the file"},
        {"SizePastTheEnd", with(24, u64(good.size())), "lies outside the file"},
        {"NameTwice", with(35, "a"), "asset 'a' stored twice"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        // The case name doubles as the file name, which lets the check below require that the log
        // line says which file failed.
        EXPECT_EQ(AssetBundle::LoadFromFile(Write(c.name, c.bytes)), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    // A rejected file must not stay in the set of loaded bundles, where it would block a later
    // load of its path.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    errors.clear();
    EXPECT_EQ(AssetBundle::LoadFromFile(tmp / "no-such-file"), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(tmp.str()), nullptr);  // a folder
    // One line for the missing file and one for the folder.
    EXPECT_EQ(errors.size(), 2u);
    // The unmodified file loads: the cases above fail for their fault only.
    EXPECT_NE(AssetBundle::LoadFromFile(Write("good", good)), nullptr);
}

TEST_F(AssetBundleTest, DamagedPayloadsLoadAsNoneWithALogLine) {
    // A well-formed header over payloads that do not parse as their type.
    auto bundleWith = [&](const char* name, AssetType type, std::string payload) {
        // Assembled by hand because the payload has to be one its type's parser rejects.
        std::string bytes = "VNAB";
        bytes += std::string("\1\0\0\0\1\0\0\0", 8);
        bytes.push_back(static_cast<char>(type));
        bytes += std::string("\1\0", 2) + "x";
        // The payload starts right behind the single entry: 12 bytes of header, 1 for the type, 3
        // for the name's length and "x", and 16 for offset and size, 32 in all. A change to the
        // entry layout must change this sum too, or the load fails before any payload is read.
        uint64_t offset = 12 + 1 + 3 + 16, size = payload.size();
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(offset >> (8 * i)));
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(size >> (8 * i)));
        return Write(name, bytes + payload);
    };
    // Numbers are stored lowest byte first. TextureShort claims 2x2, which needs 16 pixel bytes,
    // and brings 3; TextureLong claims 1x1 and brings 5 instead of 4. TextureHuge claims
    // 65535x65535, about 17 billion bytes, more than 32 bits can count. SpriteNaN has an empty
    // string and then a rectangle whose first float is not a number. AtlasCountTooLarge announces
    // 4,294,967,295 entries with no data behind them, so the count must be checked before memory
    // is reserved for it. MaterialTruncated announces a 5-byte string and holds 2.
    struct Case {
        const char* name;
        AssetType type;
        std::string payload;
    } cases[] = {
        {"TextureShort", AssetType::Texture, std::string("\2\0\0\0\2\0\0\0abc", 11)},
        {"TextureHuge", AssetType::Texture, std::string("\xff\xff\0\0\xff\xff\0\0", 8)},
        {"TextureLong", AssetType::Texture, std::string("\1\0\0\0\1\0\0\0abcde", 13)},
        {"SpriteNaN", AssetType::Sprite,
         std::string("\0\0", 2) + std::string("\0\0\xc0\x7f", 4) + std::string(12, '\0')},
        {"AtlasCountTooLarge", AssetType::SpriteAtlas, std::string("\xff\xff\xff\xff", 4)},
        {"MaterialTruncated", AssetType::Material, std::string("\5\0ab", 4)},
        {"TemplateTooDeep", AssetType::SceneTemplate,
         [] {
             std::string s;
             // Seven bytes make one node: an empty name (2), the active flag (1) and a child count
             // of one (4). Since a node's child follows it directly, 70 repeats nest 70 levels
             // deep, which the reader has to refuse rather than follow.
             for (int i = 0; i < 70; ++i) s += std::string("\0\0\1\1\0\0\0", 7);
             return s;
         }()},
        {"TemplateBadFlag", AssetType::SceneTemplate, std::string("\0\0\7\0\0\0\0", 7)},
        {"ManifestNameTwice", AssetType::BundleManifest,
         std::string("\2\0\0\0\1\0a\0\0\0\0\1\0a\0\0\0\0", 18)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetBundle* b = AssetBundle::LoadFromFile(bundleWith(c.name, c.type, c.payload));
        // The load succeeds because it checks the header and the ranges only; a payload is parsed
        // when its asset is asked for.
        ASSERT_NE(b, nullptr);
        errors.clear();
        EXPECT_EQ(b->LoadAsset("x"), nullptr);
        EXPECT_EQ(errors.size(), 1u);
        // An asset that does not parse is left out of the list, not entered as null.
        EXPECT_TRUE(b->LoadAllAssets().empty());
    }
}

TEST_F(AssetBundleTest, AsyncLoadsCompleteInALaterFrameInStartOrder) {
    std::string every = Write("every", EveryType().Finish());
    std::string other = Write("other", EveryType().Finish());
    std::vector<std::string> order;
    int64_t started = Engine::Get().frameCount();
    auto note = [&](const std::string& what, const AsyncOperation&) {
        // `started` is captured by reference, so the same helper serves the second half of the
        // test once the variable is set to the new starting frame. `what` is copied because the
        // callback outlives this call.
        return [&order, &started, what] {
            order.push_back(what);
            EXPECT_GT(Engine::Get().frameCount(), started) << what;
        };
    };
    auto a = AssetBundle::LoadFromFileAsync(every);
    a->OnCompleted(note("every", *a));
    auto missing = AssetBundle::LoadFromFileAsync(tmp / "missing");
    missing->OnCompleted(note("missing", *missing));
    auto again = AssetBundle::LoadFromFileAsync(every);  // the first completes first and wins
    again->OnCompleted(note("again", *again));
    auto b = AssetBundle::LoadFromFileAsync(other);
    b->OnCompleted(note("other", *b));
    // No frame has been stepped since the start, so nothing may have completed, however fast the
    // worker is.
    EXPECT_FALSE(a->isDone());
    // Waiting for the operation started last is enough, as completions arrive in start order.
    ASSERT_TRUE(Await(*b));
    EXPECT_EQ(order, (std::vector<std::string>{"every", "missing", "again", "other"}));
    ASSERT_NE(a->assetBundle(), nullptr);
    EXPECT_EQ(missing->assetBundle(), nullptr);
    EXPECT_EQ(again->assetBundle(), nullptr);
    EXPECT_EQ(errors.size(), 2u);  // the missing file and the second load of one path

    // Asset requests, also those answered from what is already loaded, complete later, in order.
    order.clear();
    started = Engine::Get().frameCount();
    AssetBundle* bundle = a->assetBundle();
    // Loaded synchronously first, so that the "cached" request below finds its answer ready and
    // still has to wait for a later frame.
    Asset* coin = bundle->LoadAsset("coin");
    auto cached = bundle->LoadAssetAsync("coin", AssetType::Sprite);
    cached->OnCompleted(note("cached", *cached));
    auto wrongType = bundle->LoadAssetAsync("coin", AssetType::Texture);
    wrongType->OnCompleted(note("wrongType", *wrongType));
    auto all = bundle->LoadAllAssetsAsync(AssetType::Texture);
    all->OnCompleted(note("all", *all));
    auto panel = bundle->LoadAssetAsync("panel");
    panel->OnCompleted(note("panel", *panel));
    EXPECT_FALSE(cached->isDone());
    ASSERT_TRUE(Await(*panel));
    EXPECT_EQ(order, (std::vector<std::string>{"cached", "wrongType", "all", "panel"}));
    EXPECT_EQ(cached->asset(), coin);
    EXPECT_EQ(wrongType->asset(), nullptr);
    ASSERT_EQ(all->allAssets().size(), 1u);
    // For a request for all assets, asset() gives the single match, the same object a synchronous
    // load returns.
    EXPECT_EQ(all->asset(), bundle->LoadAsset("palette"));
    EXPECT_EQ(panel->asset(), bundle->LoadAsset("panel"));
}

TEST_F(AssetBundleTest, UnloadWithAndWithoutDestroyingTheLoadedObjects) {
    std::string path = Write("every", EveryType().Finish());
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "keep");
        Handle<AssetBundle> bundle = AssetBundle::LoadFromFile(path);
        ASSERT_TRUE(bundle);
        Handle<Asset> text = bundle->LoadAsset("readme");
        Handle<SpriteAtlas> atlas = bundle->LoadAsset<SpriteAtlas>("icons");
        // This sprite belongs to the atlas rather than to the bundle's own list, so it shows
        // whether an unload also reaches objects nested in an asset.
        Handle<SpriteAsset> inAtlas = atlas->GetSprite("red");
        ASSERT_TRUE(text && atlas && inAtlas);
        // While the bundle is loaded, a second load of its path fails.
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
        // Left unfinished on purpose: no frame is stepped before the unload.
        auto pendingAsset = bundle->LoadAssetAsync("panel");

        bundle->Unload(destroy);
        // The handle turns empty at once in both modes, before any frame is stepped; `destroy`
        // decides only about the loaded assets.
        EXPECT_FALSE(bundle);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
        EXPECT_EQ(static_cast<bool>(text), !destroy);
        EXPECT_EQ(static_cast<bool>(atlas), !destroy);
        EXPECT_EQ(static_cast<bool>(inAtlas), !destroy);
        // A request still under way on the unloaded bundle completes with nothing.
        ASSERT_TRUE(Await(*pendingAsset));
        EXPECT_EQ(pendingAsset->asset(), nullptr);
        Engine::Get().Step(1.0f / 60);  // frees what was unloaded

        // The path loads again, as a new bundle with new objects.
        AssetBundle* again = AssetBundle::LoadFromFile(path);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->LoadAsset("readme"), nullptr);
        if (!destroy) {
            // A kept asset has to hold its data without the bundle, which was freed in the frame
            // above. Only the first five characters are compared, as a NUL follows them.
            EXPECT_EQ(static_cast<TextAsset*>(text.get())->text().substr(0, 5), "hello");
        }
        // Frees the path for the next round, whose first load would otherwise be refused as a
        // second load of a loaded bundle.
        AssetBundle::UnloadAllAssetBundles(true);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

TEST_F(AssetBundleTest, ShutdownCompletesPendingRequestsWithNothing) {
    std::string path = Write("every", EveryType().Finish());
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    // Uses a second file, because a load of the path already held by `b` would end with nothing
    // even without a shutdown.
    auto load = AssetBundle::LoadFromFileAsync(Write("other", EveryType().Finish()));
    auto asset = b->LoadAssetAsync("coin");
    int completions = 0;
    load->OnCompleted([&] { ++completions; });
    asset->OnCompleted([&] { ++completions; });
    Engine::Reset();
    // Both callbacks must have run inside Reset itself, as no frame is stepped in between. Code
    // waiting for a request is thus told of its end even at shutdown.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(load->assetBundle(), nullptr);
    EXPECT_EQ(asset->asset(), nullptr);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    // Gives results still coming from the worker frames in which they could be delivered by
    // mistake.
    Engine::Get().RunFrames(3, 1.0f / 60);
    EXPECT_EQ(completions, 2);  // exactly once: the worker's late posts change nothing
}

TEST_F(AssetBundleTest, ManifestListsDirectAndAllDependencies) {
    // app -> ui, shared; ui -> shared, fonts; fonts -> shared; loop1 <-> loop2
    ManifestData data{{{"app", {"ui", "shared"}},
                       {"ui", {"shared", "fonts"}},
                       {"fonts", {"shared"}},
                       {"shared", {}},
                       {"loop1", {"loop2"}},
                       {"loop2", {"loop1"}}}};
    BundleWriter w;
    // The manifest is an ordinary asset stored under a fixed name, so writer and reader must both
    // use kName.
    w.Add(BundleManifest::kName, data);
    AssetBundle* ab = AssetBundle::LoadFromFile(Write("ab", w.Finish()));
    ASSERT_NE(ab, nullptr);
    auto* m = ab->LoadAsset<BundleManifest>(BundleManifest::kName);
    ASSERT_NE(m, nullptr);
    using Names = std::vector<std::string>;
    EXPECT_EQ(m->GetAllAssetBundles(), (Names{"app", "ui", "fonts", "shared", "loop1", "loop2"}));
    // For "app", the walk enters "ui" first, lists its "shared", then "fonts", whose "shared" is
    // already listed, then "ui" itself; the direct "shared" adds nothing more. The result, shared,
    // fonts, ui, is an order in which bundles can be loaded one after another. An unknown name
    // gives empty lists, just like a bundle without dependencies.
    struct Case {
        const char* bundle;
        Names direct;
        Names all;  // each name once, a bundle's own dependencies before it
    } cases[] = {
        {"app", {"ui", "shared"}, {"shared", "fonts", "ui"}},
        {"ui", {"shared", "fonts"}, {"shared", "fonts"}},
        {"shared", {}, {}},
        {"loop1", {"loop2"}, {"loop2"}},  // a cycle ends; the bundle itself is not listed
        {"unknown", {}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        EXPECT_EQ(m->GetDirectDependencies(c.bundle), c.direct);
        EXPECT_EQ(m->GetAllDependencies(c.bundle), c.all);
    }
}

}  // namespace
}  // namespace VornEngine
