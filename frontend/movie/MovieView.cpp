/*
 * Shows the movie the engine is currently playing across the whole window and starts its sound.
 * Draw is called with the engine state and notices by itself when a movie starts, changes or ends,
 * opening and closing the decoder to match. The engine's elapsed time chooses the picture, so the
 * view keeps no clock. A movie that cannot be opened still covers the window with its background
 * colour. Construction, drawing and destruction need a current OpenGL ES context.
 */
#include "frontend/movie/MovieView.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/movie/Movie.h"
#include "engine/scene/Assets.h"
#include "frontend/audio/OpenAlDevice.h"
#include "frontend/movie/MovieDecoder.h"

namespace frontend {

namespace fs = std::filesystem;

namespace {

// Used both for decoding and for playback; if the two differed, the sound would run at the wrong
// speed and pitch.
constexpr int kSoundRate = 44100;

// The quad runs from 0 to 1, and v is flipped because the decoder's first row is the top one while
// clip space has y pointing up.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 pos;
out vec2 uv;
uniform vec4 rect;  // x, y, width, height in clip space
void main() {
    uv = vec2(pos.x, 1.0 - pos.y);
    gl_Position = vec4(rect.xy + pos * rect.zw, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
out vec4 color;
uniform sampler2D picture;
void main() { color = vec4(texture(picture, uv).rgb, 1.0); }
)";

}  // namespace

// Accepts a single path component only, so the result lies directly in the movies folder:
// "intro.mp4" passes, while "../intro.mp4" gives an empty path.
fs::path MovieView::FileOf(const fs::path& contentFolder, const std::string& movieName) {
    if (movieName.empty() || movieName == "." || movieName == ".." ||
        movieName.find_first_of("/\\:") != std::string::npos ||
        movieName.find('\0') != std::string::npos)
        return {};
    return contentFolder / "movies" / movieName;
}

MovieView::MovieView(fs::path contentFolder, OpenAlDevice* sound)
    : content_(std::move(contentFolder)), sound_(sound), program_(kVertex, kFragment) {
    // Four corners in the order a triangle strip needs. The vertex array remembers the buffer and
    // layout, so drawing only has to bind it.
    const float quad[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
}

MovieView::~MovieView() {
    Close();
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// May be called when nothing is open. The texture and its recorded size are kept so that a next
// movie of the same size can reuse the storage.
void MovieView::Close() {
    decoder_.reset();
    if (sound_ && soundHandle_) sound_->StopSamples(soundHandle_);
    soundHandle_ = 0;
    playingPath_.clear();
}

void MovieView::Open(engine::Runtime& run, const std::string& played) {
    Close();
    // Set before anything can fail, so that Draw does not try a broken movie again on every frame.
    playingPath_ = played;
    auto* db = run.TryGet<engine::AssetDatabase>();
    const engine::MovieClip* clip = db ? engine::FindMovie(*db, played) : nullptr;
    fs::path file = clip ? FileOf(content_, clip->name) : fs::path();
    std::error_code ec;
    auto report = [&](const std::string& why) {
        // The insert succeeds only the first time, so each movie is reported once however often it
        // is played.
        if (reported_.insert(played).second)
            engine::Log::Error("movie \"" + played + "\": " + why +
                               "; its background shows for its length");
    };
    if (file.empty()) return report("its name is not a file name");
    if (!fs::is_regular_file(file, ec)) return report("no file " + file.string());
    auto d = std::make_unique<MovieDecoder>();
    std::string error;
    if (!d->Open(file, error)) return report(file.string() + " cannot be played (" + error + ")");
    decoder_ = std::move(d);
    if (sound_) {
        // The whole track is decoded before this call returns. A movie without sound gives no
        // samples and therefore the handle 0, which Close ignores.
        std::vector<int16_t> samples = MovieDecoder::DecodeSound(file, kSoundRate);
        soundHandle_ = sound_->PlaySamples(samples, 2, kSoundRate);
    }
}

bool MovieView::Draw(engine::Runtime& run, int width, int height) {
    auto* movies = run.TryGet<engine::MovieState>();
    if (!movies || !movies->current) {
        if (!playingPath_.empty() || decoder_) Close();
        return false;
    }
    const engine::MovieState::Playing& p = *movies->current;
    // The count of ended movies catches the same movie played twice in a row, where the path alone
    // would look unchanged.
    if (movies->ended.size() != endedCount_ || p.path != playingPath_ || playingPath_.empty()) {
        endedCount_ = movies->ended.size();
        Open(run, p.path);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // A scissor box left on by earlier drawing would limit the clear. The background has to fill
    // the window because it shows around a picture that does not cover it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(p.backgroundColor.r, p.backgroundColor.g, p.backgroundColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!decoder_) return true;
    MovieDecoder& d = *decoder_;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The first Seek after opening always brings a picture, so a new movie never shows the
    // previous one's texture.
    if (d.Seek(p.elapsed)) {
        // Rows are tightly packed. A leftover alignment of 8 would expect a 3-pixel row of 12
        // bytes to take up 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is allocated again only when the size changes; otherwise the new picture
        // overwrites the old in place.
        if (texW_ != d.width() || texH_ != d.height()) {
            texW_ = d.width();
            texH_ = d.height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texW_, texH_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         d.rgba().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texW_, texH_, GL_RGBA, GL_UNSIGNED_BYTE,
                            d.rgba().data());
        }
    }
    if (texW_ <= 0 || texH_ <= 0) return true;

    // The picture's rectangle in pixels, by the scaling mode.
    using S = engine::FullScreenMovieScalingMode;
    float sw = static_cast<float>(width), sh = static_cast<float>(height);
    float mw = static_cast<float>(texW_), mh = static_cast<float>(texH_);
    float w = sw, h = sh;
    if (p.scalingMode == S::None) {
        w = mw;
        h = mh;
    } else if (p.scalingMode != S::Fill) {
        // For a 1600x900 movie in an 800x600 window the ratios are 0.5 and 0.667. AspectFit takes
        // the smaller and gives 800x450 with bars; the larger gives about 1067x600, cropped at the
        // sides.
        float fit =
            p.scalingMode == S::AspectFit ? std::min(sw / mw, sh / mh) : std::max(sw / mw, sh / mh);
        w = mw * fit;
        h = mh * fit;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    // Centres the rectangle in clip space, which spans 2 units each way. The 800x450 case gives y
    // = -0.75 and height 1.5; Fill gives -1, -1, 2, 2.
    glUniform4f(program_["rect"], -w / sw, -h / sh, 2 * w / sw, 2 * h / sh);
    glUniform1i(program_["picture"], 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    return true;
}

}  // namespace frontend
