// Dear ImGui's SDL2 and OpenGL ES 3 backends, compiled from the sources Debian ships with the library.
#define IMGUI_IMPL_OPENGL_ES3
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp"
