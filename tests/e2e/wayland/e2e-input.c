/* A weston module for the end-to-end tests on its headless backend, which has no input device
 * of its own: it adds a seat with a pointer and takes commands from a FIFO, one a line, each
 * starting with a number N; the answer goes to the file N in the same folder, written whole.
 *
 *   N windows            one line per shown toplevel: "x y width height title"; x and y are
 *                        where its window geometry starts on the output
 *   N click X Y          a left click at that point of the output
 *   N shot X Y W H FILE  that part of the toplevel under the point (X, Y) as a PPM image
 *   N close TITLE        asks the toplevel of that title to close, as its close box would
 *
 * Load with: weston --backend=headless-backend.so --use-pixman --modules=<this>.so, with
 * E2E_WESTON_CONTROL naming the folder that holds the FIFO "commands".
 */
#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <wayland-server-core.h>

/* Exported by libweston 10 for its backends, declared in headers it does not install. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
int weston_seat_init_pointer(struct weston_seat *seat);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);

struct control {
    struct weston_compositor *compositor;
    struct weston_seat seat;
    char folder[4096];
    int fd;
    char line[8192];
    size_t used;
};

static struct weston_desktop_surface *toplevel_of(struct weston_view *view) {
    if (!weston_view_is_mapped(view) || !weston_surface_is_desktop_surface(view->surface)) return NULL;
    return weston_surface_get_desktop_surface(view->surface);
}

static void answer(struct control *c, const char *id, const char *text) {
    char path[4200], temp[4300];
    snprintf(path, sizeof path, "%s/%s", c->folder, id);
    snprintf(temp, sizeof temp, "%s/.%s", c->folder, id);
    FILE *f = fopen(temp, "w");
    if (!f) return;
    fputs(text, f);
    fclose(f);
    rename(temp, path);
}

static void list_windows(struct control *c, const char *id) {
    char out[16384] = "";
    struct weston_view *view;
    wl_list_for_each(view, &c->compositor->view_list, link) {
        struct weston_desktop_surface *desktop = toplevel_of(view);
        if (!desktop) continue;
        struct weston_geometry g = weston_desktop_surface_get_geometry(desktop);
        float x, y;
        weston_view_to_global_float(view, (float)g.x, (float)g.y, &x, &y);
        const char *title = weston_desktop_surface_get_title(desktop);
        size_t len = strlen(out);
        snprintf(out + len, sizeof out - len, "%d %d %d %d %s\n", (int)x, (int)y, g.width, g.height, title ? title : "");
    }
    answer(c, id, out);
}

static void click(struct control *c, const char *id, double x, double y) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_motion_absolute(&c->seat, &now, x, y);
    notify_pointer_frame(&c->seat);
    notify_button(&c->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    notify_pointer_frame(&c->seat);
    now.tv_nsec += 50 * 1000 * 1000;
    notify_button(&c->seat, &now, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    notify_pointer_frame(&c->seat);
    answer(c, id, "ok\n");
}

static void shot(struct control *c, const char *id, int x, int y, int w, int h, const char *file) {
    struct weston_view *view;
    wl_list_for_each(view, &c->compositor->view_list, link) {
        if (!toplevel_of(view)) continue;
        int32_t sx, sy;
        weston_view_from_global(view, x, y, &sx, &sy);
        if (sx < 0 || sy < 0 || sx + w > view->surface->width || sy + h > view->surface->height) continue;
        size_t size = (size_t)w * (size_t)h * 4;
        unsigned char *pixels = malloc(size);
        if (!pixels) break;
        if (weston_surface_copy_content(view->surface, pixels, size, sx, sy, w, h) == 0) {
            FILE *f = fopen(file, "wb");
            if (f) {
                fprintf(f, "P6\n%d %d\n255\n", w, h);
                for (size_t i = 0; i < size; i += 4) fwrite(pixels + i, 1, 3, f); /* RGBA in memory */
                fclose(f);
                free(pixels);
                answer(c, id, "ok\n");
                return;
            }
        }
        free(pixels);
        break;
    }
    answer(c, id, "no such window\n");
}

static void close_window(struct control *c, const char *id, const char *title) {
    struct weston_view *view;
    wl_list_for_each(view, &c->compositor->view_list, link) {
        struct weston_desktop_surface *desktop = toplevel_of(view);
        const char *t = desktop ? weston_desktop_surface_get_title(desktop) : NULL;
        if (t && strcmp(t, title) == 0) {
            weston_desktop_surface_close(desktop);
            answer(c, id, "ok\n");
            return;
        }
    }
    answer(c, id, "no such window\n");
}

static void run(struct control *c, char *line) {
    char id[32], verb[32];
    int used = 0;
    if (sscanf(line, "%31s %31s %n", id, verb, &used) < 2) return;
    const char *rest = line + used;
    double x, y;
    int ix, iy, w, h, n = 0;
    if (strcmp(verb, "windows") == 0) {
        list_windows(c, id);
    } else if (strcmp(verb, "click") == 0 && sscanf(rest, "%lf %lf", &x, &y) == 2) {
        click(c, id, x, y);
    } else if (strcmp(verb, "shot") == 0 && sscanf(rest, "%d %d %d %d %n", &ix, &iy, &w, &h, &n) == 4 && n > 0) {
        shot(c, id, ix, iy, w, h, rest + n);
    } else if (strcmp(verb, "close") == 0) {
        close_window(c, id, rest);
    } else {
        answer(c, id, "unknown command\n");
    }
}

static int readable(int fd, uint32_t mask, void *data) {
    (void)mask;
    struct control *c = data;
    ssize_t n = read(fd, c->line + c->used, sizeof c->line - 1 - c->used);
    if (n <= 0) return 0;
    c->used += (size_t)n;
    c->line[c->used] = '\0';
    char *end;
    while ((end = strchr(c->line, '\n')) != NULL) {
        *end = '\0';
        run(c, c->line);
        c->used -= (size_t)(end + 1 - c->line);
        memmove(c->line, end + 1, c->used + 1);
    }
    if (c->used == sizeof c->line - 1) c->used = 0; /* a line too long for any command */
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    (void)argc;
    (void)argv;
    const char *folder = getenv("E2E_WESTON_CONTROL");
    if (!folder) return -1;
    struct control *c = calloc(1, sizeof *c);
    if (!c) return -1;
    c->compositor = compositor;
    snprintf(c->folder, sizeof c->folder, "%s", folder);
    char fifo[4200];
    snprintf(fifo, sizeof fifo, "%s/commands", folder);
    if (mkfifo(fifo, 0600) != 0 && errno != EEXIST) return -1;
    /* Open for writing too, so that a writer closing it never ends the stream. */
    c->fd = open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (c->fd < 0) return -1;
    weston_seat_init(&c->seat, compositor, "e2e");
    weston_seat_init_pointer(&c->seat);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), c->fd, WL_EVENT_READABLE, readable, c);
    return 0;
}
