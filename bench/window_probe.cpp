// window_probe NAME X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]: starts the program and prints the seconds until
// the rectangle of its window (the one whose title begins with NAME) shows dark text on a light ground, a
// post's title in the list, say; then ends it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

/// The window whose title begins with `name`, below `top` (window managers wrap each window in a frame).
Window find_window(Display* display, Window top, const char* name, int depth = 0) {
  // The title's bytes, whatever its encoding: a name in ASCII compares alike in all of them.
  XTextProperty title;
  if (XGetWMName(display, top, &title) && title.value) {
    const bool found = title.nitems >= std::strlen(name) &&
                       std::strncmp(reinterpret_cast<const char*>(title.value), name, std::strlen(name)) == 0;
    XFree(title.value);
    if (found) return top;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (depth < 3 && XQueryTree(display, top, &root, &parent, &children, &count)) {
    for (unsigned index = 0; index < count && !found; ++index)
      found = find_window(display, children[index], name, depth + 1);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: window_probe NAME X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const char* name = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  Display* display = XOpenDisplay(nullptr);
  // Windows come and go while the tree is walked.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (!display) {
    std::fprintf(stderr, "window_probe: no display\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t program = fork();
  if (program == 0) {
    execvp(argv[6], argv + 6);
    _exit(127);
  }
  int code = 1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    const Window window = find_window(display, DefaultRootWindow(display), name);
    XWindowAttributes shape;
    XImage* image = window && XGetWindowAttributes(display, window, &shape) && shape.map_state == IsViewable &&
                            shape.width >= x + width && shape.height >= y + height
                        ? XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap)
                        : nullptr;
    int dark = 0, light = 0;
    for (int row = 0; image && row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const unsigned long pixel = XGetPixel(image, column, row);
        const int brightness = (((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255)) / 3;
        dark += brightness < 100;
        light += brightness > 200;
      }
    }
    if (image) XDestroyImage(image);
    if (light > width * height / 2 && dark > 20) {
      std::printf("%.3f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      code = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(program, SIGTERM);
  waitpid(program, nullptr, 0);
  return code;
}
