// label: integration
// Pictures into textures: PNG and JPEG bytes decoded with their sizes and pixels, the size cap
// read from the header before decoding, broken bytes refused with a reason; the texture web
// request over package files; sprites over a texture and an image's native size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TextureDecoder.h"
#include "engine/TextureRequest.h"
#include "engine/WebRequest.h"
#include "tests/testkit/PictureBytes.h"
#include "tests/testkit/TempFolder.h"

using namespace VornEngine;

namespace {

// A PNG of a 1 x 1 picture whose header is rewritten to claim another size (its CRC no longer
// matches, which the decoder does not check before the size).
std::string PngClaiming(uint32_t width, uint32_t height) {
    // Starting from a valid picture keeps the signature and the chunk layout intact, so only the
    // claimed size differs.
    std::string png = VornTest::SolidPng(1, 1, 1, 2, 3);
    auto put = [&](size_t at, uint32_t v) {
        // PNG stores its integers with the high byte first: 4097 is written as 00 00 10 01.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put(16, width);  // 8 signature bytes, 4 length, 4 "IHDR"
    put(20, height);
    return png;
}

TEST(TextureDecoderTest, PngKeepsItsPixelsAndSize) {
    std::vector<uint8_t> px;
    // Six pixels with alpha from 0 to 200. The first is (0, 255, 7, 0), so a decoder that
    // multiplied colour by alpha or dropped the colour of clear pixels would fail the comparison
    // below.
    for (int i = 0; i < 3 * 2; ++i)
        px.insert(px.end(), {uint8_t(i * 10), uint8_t(255 - i), 7, uint8_t(i * 40)});
    std::string error;
    auto data = TextureDecoder::Decode(VornTest::EncodePng(3, 2, px), error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->width, 3u);
    EXPECT_EQ(data->height, 2u);
    EXPECT_EQ(data->pixels, std::string(px.begin(), px.end()));  // rows top to bottom, as written
}

TEST(TextureDecoderTest, JpegDecodesToOpaqueRgbaOfItsSize) {
    std::vector<uint8_t> rgb;
    // One flat colour, because JPEG is lossy and edges would blur; even so the channels are
    // compared with a tolerance of 8.
    for (int i = 0; i < 24 * 10; ++i) rgb.insert(rgb.end(), {200, 40, 90});
    std::string error;
    auto data = TextureDecoder::Decode(VornTest::EncodeJpeg(24, 10, rgb), error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->width, 24u);
    EXPECT_EQ(data->height, 10u);
    // The source has three bytes per pixel and the result four, 24 x 10 x 4 = 960. Checked before
    // the pixels are indexed.
    ASSERT_EQ(data->pixels.size(), 24u * 10 * 4);
    // Where char is signed, a byte of 200 reads as -56, so it passes through uint8_t before it is
    // widened.
    auto at = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(data->pixels[i])); };
    EXPECT_NEAR(at(0), 200, 8);
    EXPECT_NEAR(at(1), 40, 8);
    EXPECT_NEAR(at(2), 90, 8);
    EXPECT_EQ(at(3), 255);
}

TEST(TextureDecoderTest, RefusesWhatIsNotAPictureItCanHold) {
    std::string png = VornTest::SolidPng(8, 8, 9, 9, 9);
    struct Case {
        const char* name;
        // A std::string and not a C string, since the GIF row holds zero bytes; its explicit
        // length of 13 (6 letters and 7 bytes) keeps them.
        std::string bytes;
        // Only a part of the expected message, looked up with find, so the rest of the wording may
        // change.
        const char* reason;
    } cases[] = {
        {"empty", "", "no picture data"},
        {"text", "not a picture at all", "not a PNG or JPEG"},
        {"a GIF (not read)", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13), "not a PNG or JPEG"},
        {"truncated PNG", png.substr(0, png.size() / 2), "broken picture"},
        {"wider than the cap", PngClaiming(4097, 1), "exceeds 4096 x 4096"},
        {"higher than the cap", PngClaiming(1, 4097), "exceeds 4096 x 4096"},
        // Would need 64 GiB: refused from the header, before anything is allocated for it.
        {"huge", PngClaiming(131072, 131072), "header is refused"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(TextureDecoder::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // The limit is inclusive: a side of 4096 decodes, while the rows above refuse 4097.
    EXPECT_TRUE(TextureDecoder::Decode(VornTest::SolidPng(4096, 1, 0, 0, 0), error))
        << "the cap itself is allowed";
}

// Runs texture requests against files in a temporary folder, with the engine's frames driven by
// hand.
class TextureRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override { Engine::Reset(); }

    // Sends a request for a file in the temporary folder and runs frames until its operation is
    // done. It returns failed requests too, so callers check succeeded themselves. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    TextureRequest::Ptr Fetch(const std::string& file) {
        auto request = TextureRequest::GetTexture(WebRequest::FileUri(tmp / file));
        auto op = request->SendWebRequest();
        EXPECT_FALSE(op->isDone()) << "completes in a later frame";
        // Nothing completes unless frames are run; the limit of 5 turns a request that hangs into
        // a failure instead of an endless loop.
        EXPECT_TRUE(Engine::Get().RunUntil([&] { return op->isDone(); }, 5));
        return request;
    }
    VornTest::TempFolder tmp;
};

TEST_F(TextureRequestTest, GivesTheDecodedTextureOrWhyNot) {
    VornTest::WriteFile(tmp / "ok.png", VornTest::SolidPng(5, 3, 1, 2, 3));
    VornTest::WriteFile(tmp / "broken.png", "PNG? no");
    auto ok = Fetch("ok.png");
    // Stops here on failure, since the lines below dereference the texture.
    ASSERT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->texture()->width(), 5);
    EXPECT_EQ(ok->texture()->height(), 3);
    EXPECT_EQ(ok->texture()->pixels().size(), 5u * 3 * 4);

    // The file reads well but does not decode, so the decoder's reason has to reach the request's
    // error, and the texture stays null.
    auto broken = Fetch("broken.png");
    EXPECT_FALSE(broken->succeeded());
    EXPECT_EQ(broken->texture(), nullptr);
    EXPECT_NE(broken->error().find("not a PNG or JPEG"), std::string::npos) << broken->error();

    // Here the read itself fails, and the error names that instead of a decoding reason.
    auto missing = Fetch("missing.png");
    EXPECT_FALSE(missing->succeeded());
    EXPECT_NE(missing->error().find("Cannot read file"), std::string::npos) << missing->error();
}

TEST_F(TextureRequestTest, ItsOperationCompletesWhenNobodyHoldsTheRequest) {
    VornTest::WriteFile(tmp / "ok.png", VornTest::SolidPng(2, 2, 1, 2, 3));
    // A weak pointer watches the request without keeping it alive; op is declared outside the
    // block so that it outlives the request.
    std::weak_ptr<TextureRequest> gone;
    AsyncOperationPtr op;
    {
        auto request = TextureRequest::GetTexture(WebRequest::FileUri(tmp / "ok.png"));
        op = request->SendWebRequest();
        gone = request;
    }
    EXPECT_TRUE(gone.expired()) << "nothing of its own keeps the request alive";
    // With the request gone, the operation must still finish, or code waiting on it alone would
    // wait forever.
    EXPECT_TRUE(Engine::Get().RunUntil([&] { return op->isDone(); }, 5));
}

TEST_F(TextureRequestTest, NativeSizeIsTheSpritesRectangle) {
    std::string error;
    auto texture =
        std::make_shared<Texture>("t", *TextureDecoder::Decode(VornTest::SolidPng(40, 30, 0, 0, 0), error));
    SceneObject* o = SceneObject::Create("image");
    RectTransform* rt = RectTransform::Ensure(o);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});  // stretched: its size comes from the parent
    rt->SetSizeDelta({-10, -10});
    auto* image = o->AddComponent<Image>();

    // Without a sprite there is no size to take, so the stretched anchors and the -10 offsets must
    // both survive.
    image->SetNativeSize();  // no sprite yet: nothing changes
    EXPECT_EQ(rt->sizeDelta(), (Vector2{-10, -10}));
    EXPECT_EQ(rt->anchorMax(), (Vector2{1, 1}));

    image->sprite = Sprite::Create(texture, Rect{0, 0, 40, 30}, {0.5f, 0.5f});
    EXPECT_EQ(image->sprite->texture, texture);
    EXPECT_EQ(image->sprite->rect, (Rect{0, 0, 40, 30}));
    image->SetNativeSize();
    // The size delta is added to the span between the anchors, so the anchors have to meet before
    // 40 x 30 can be the actual size.
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    EXPECT_EQ(rt->sizeDelta(), (Vector2{40, 30}));
    EXPECT_EQ(rt->rect().size(), (Vector2{40, 30}));

    // A part of the texture gives its own size.
    image->sprite = Sprite::Create(texture, Rect{10, 5, 12.4f, 7.6f}, {0, 0});
    image->SetNativeSize();
    // Sizes round to the nearest whole number: 12.4 gives 12 and 7.6 gives 8, where cutting off
    // the fraction would give 7.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{12, 8}));
}

}  // namespace
