/*
 * Registers the text's fields and adds it to the render scene.
 */
#include "engine/render/TextMesh.h"

#include "engine/reflect/ClassBuilder.h"
#include "engine/render/RenderScene.h"

namespace engine {

void TextMesh::Describe(ClassBuilder<TextMesh>& c) {
    c.field("text", &TextMesh::text)
        .field("color", &TextMesh::color)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("anchor", &TextMesh::anchor);
}

// Recording the starting values first keeps them from being traced as a change in the first frame.
void TextMesh::Awake() {
    seenText = text;
    seenColor = color;
    RenderScene::Add(this);
}

}  // namespace engine
