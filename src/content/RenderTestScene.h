#pragma once
// A scene for looking at the renderer: lit car-sized boxes on a ground with soft shadows,
// a glowing ring, looping sparks and dust, and a UI panel with text, a fill bar and
// buttons. Started with `--scene render-test`.
namespace content {

/// Registers the scene under the name "render-test" at `buildIndex`.
void RegisterRenderTestScene(int buildIndex);
/// Builds the scene's objects into the scene being built.
void BuildRenderTestScene();

}  // namespace content
