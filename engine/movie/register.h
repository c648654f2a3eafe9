#pragma once

namespace engine {

class Setup;
// Full-screen movies: the "movies" asset kind, the movie state and its frame step.
void RegisterMovie(Setup& s);

}  // namespace engine
