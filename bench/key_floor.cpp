// The floor under "key to wire" for a program with a window: how soon a key typed into a
// window can reach the port, with nothing of this program in between. Two stand-ins, each
// writing "x\r" to the port on Return, for the peers' harness (compare.sh's measure.py):
//
//   key_floor xcb PORT   one thread reading its own X connection (no toolkit)
//   key_floor qt PORT    a Qt window with a line edit (Qt's X thread hands the key over)
//
//   python3 measure.py run --name floor-qt --kind gui --cmd "key_floor qt {port}"
//       --tx-keys Return --no-shim --tests startup,idle,probes
//
// The xcb stand-in sets _NET_WM_PID (the harness finds windows by it) and answers
// _NET_WM_PING (its window-answer probe).
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kSent[] = "x\r";

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

int RunXcb(int port) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "key_floor: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel,
                               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                        &ping);
    const char title[] = "key floor (xcb)";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    // Return's key code on this server (the keyboard map's first key with the key sym).
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode,
                                 setup->max_keycode - setup->min_keycode + 1),
        nullptr);
    xcb_keycode_t returnKey = 0;
    if (map != nullptr) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int code = setup->min_keycode; code <= setup->max_keycode && returnKey == 0; ++code) {
            if (syms[(code - setup->min_keycode) * map->keysyms_per_keycode] == 0xff0d) {
                returnKey = static_cast<xcb_keycode_t>(code);
            }
        }
        std::free(map);
    }

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS &&
            reinterpret_cast<xcb_key_press_event_t*>(event)->detail == returnKey) {
            if (write(port, kSent, sizeof kSent - 1) < 0) {
                std::perror("key_floor: write");
            }
        } else if (type == XCB_CLIENT_MESSAGE) {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (message->type == protocols && message->data.data32[0] == ping) {
                message->window = screen->root;
                xcb_send_event(
                    connection, 0, screen->root,
                    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                    reinterpret_cast<const char*>(message));
                xcb_flush(connection);
            }
        }
        std::free(event);
    }
    return 0;
}

int RunQt(int port, int argc, char** argv) {
    QApplication application(argc, argv);
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("key floor (Qt)"));
    QObject::connect(&field, &QLineEdit::returnPressed, [port] {
        if (write(port, kSent, sizeof kSent - 1) < 0) {
            std::perror("key_floor: write");
        }
    });
    field.resize(400, 30);
    field.show();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: key_floor xcb|qt PORT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int port = open(argv[2], O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (port < 0) {
        std::perror(argv[2]);
        return 1;
    }
    return mode == "qt" ? RunQt(port, argc, argv) : RunXcb(port);
}
