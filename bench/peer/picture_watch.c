/* Times "process start to picture visible" for a picture program under X.
 *
 *   picture_watch --colour FF00FF [--tolerance 24] [--timeout 30] [--settle 2] -- PROGRAM ARGS...
 *
 * Starts PROGRAM in a process group of its own, then grabs the root window
 * again and again until a block of the given colour (at least 24 pixels wide
 * and 16 high, each channel within the tolerance) shows anywhere on the screen.
 * It then waits `settle` seconds more (work the program does after its first
 * picture, such as a full decode, counts towards its memory), reads the
 * program's peak resident memory (VmHWM) and ends the process group. Prints
 *
 *   visible_s=1.234 peak_kb=123456
 *
 * or "failed: WHY" and exits with status 1. Build: cc -O2 picture_watch.c -lX11
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static long peak_kb(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  fclose(f);
  return kb;
}

static int near(uint32_t pixel, int r, int g, int b, int tol) {
  const int pr = (pixel >> 16) & 0xff, pg = (pixel >> 8) & 0xff, pb = pixel & 0xff;
  return abs(pr - r) <= tol && abs(pg - g) <= tol && abs(pb - b) <= tol;
}

static uint32_t pixel_at(XImage* img, int x, int y) {
  return *(const uint32_t*)(img->data + (size_t)y * (size_t)img->bytes_per_line + (size_t)x * 4);
}

/* Whether the grab holds a block of the colour: a run of `kRun` matching pixels
 * in a row whose pixels also match `kDown` rows further down. */
static int holds_patch(XImage* img, int r, int g, int b, int tol) {
  enum { kRun = 24, kDown = 16 };
  for (int y = 0; y + kDown < img->height; y += 4) {
    int run = 0;
    for (int x = 0; x < img->width; ++x) {
      run = near(pixel_at(img, x, y), r, g, b, tol) ? run + 1 : 0;
      if (run < kRun) continue;
      int below = 1;
      for (int k = x - kRun + 1; k <= x && below; ++k) below = near(pixel_at(img, k, y + kDown), r, g, b, tol);
      if (below) return 1;
    }
  }
  return 0;
}

static void end_group(pid_t pid) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 40; ++i) {
    if (waitpid(pid, NULL, WNOHANG) == pid) return;
    usleep(50 * 1000);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, NULL, 0);
}

int main(int argc, char** argv) {
  unsigned colour = 0xff00ff;
  int tolerance = 24;
  double timeout = 30, settle = 2;
  int i = 1;
  for (; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (i + 1 >= argc) break;
    if (strcmp(argv[i], "--colour") == 0)
      colour = (unsigned)strtoul(argv[++i], NULL, 16);
    else if (strcmp(argv[i], "--tolerance") == 0)
      tolerance = atoi(argv[++i]);
    else if (strcmp(argv[i], "--timeout") == 0)
      timeout = atof(argv[++i]);
    else if (strcmp(argv[i], "--settle") == 0)
      settle = atof(argv[++i]);
  }
  if (i >= argc) {
    fprintf(stderr,
            "usage: picture_watch --colour RRGGBB [--tolerance N] [--timeout S] [--settle S] -- PROGRAM ARGS...\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    printf("failed: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attrs;
  XGetWindowAttributes(display, root, &attrs);
  const int r = (colour >> 16) & 0xff, g = (colour >> 8) & 0xff, b = colour & 0xff;

  const double start = now_s();
  const pid_t pid = fork();
  if (pid < 0) {
    printf("failed: fork: %s\n", strerror(errno));
    return 1;
  }
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  setpgid(pid, pid);

  double visible = -1;
  while (now_s() - start < timeout) {
    if (waitpid(pid, NULL, WNOHANG) == pid) {
      printf("failed: the program ended before its picture showed\n");
      return 1;
    }
    XImage* img = XGetImage(display, root, 0, 0, (unsigned)attrs.width, (unsigned)attrs.height, AllPlanes, ZPixmap);
    if (img) {
      const int found = img->bits_per_pixel == 32 && holds_patch(img, r, g, b, tolerance);
      XDestroyImage(img);
      if (found) {
        visible = now_s() - start;
        break;
      }
    }
    // Not faster: every grab keeps the X server busy, which slows the program
    // being timed (it draws through the same server).
    usleep(20 * 1000);
  }
  if (visible < 0) {
    end_group(pid);
    printf("failed: no picture within %.0f s\n", timeout);
    return 1;
  }
  const double until = now_s() + settle;
  long peak = peak_kb(pid);
  while (now_s() < until) {
    const long kb = peak_kb(pid);
    if (kb > peak) peak = kb;
    usleep(50 * 1000);
  }
  end_group(pid);
  XCloseDisplay(display);
  printf("visible_s=%.3f peak_kb=%ld\n", visible, peak);
  return 0;
}
