// A stand-in for the desktop's notification server, for the tests that run on a real session
// bus (under dbus-run-session). It owns org.freedesktop.Notifications, answers Notify with a
// new id and CloseNotification, and appends one line per call to the journal file it is given:
//   notify <id> <app name> | <summary> | <body>
//   close <id>
// It writes the bus address to its second file once it serves, and ends when its standard
// input closes (the test holds the other end of the pipe).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace {

FILE* journal = nullptr;
uint32_t lastId = 0;

int Notify(sd_bus_message* m, void*, sd_bus_error*) {
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    if (r < 0) return r;
    const uint32_t id = ++lastId;
    std::fprintf(journal, "notify %u %s | %s | %s\n", id, app, summary, body);
    std::fflush(journal);
    return sd_bus_reply_method_return(m, "u", id);
}

int Close(sd_bus_message* m, void*, sd_bus_error*) {
    uint32_t id = 0;
    int r = sd_bus_message_read(m, "u", &id);
    if (r < 0) return r;
    std::fprintf(journal, "close %u\n", id);
    std::fflush(journal);
    return sd_bus_reply_method_return(m, "");
}

int Capabilities(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "as", 1, "body");
}

int Information(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "ssss", "stand-in", "slowshot tests", "1", "1.2");
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCapabilities", "", "as", Capabilities, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetServerInformation", "", "ssss", Information, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s JOURNAL ADDRESS_FILE\n", argv[0]);
        return 2;
    }
    journal = std::fopen(argv[1], "a");
    if (!journal) return 3;
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    if (r >= 0) r = sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications",
                                             "org.freedesktop.Notifications", kVtable, nullptr);
    if (r >= 0) r = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0);
    if (r < 0) {
        std::fprintf(stderr, "stand-in: %s\n", std::strerror(-r));
        return 4;
    }
    // The address last: once it is there, the name is owned.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string temp = std::string(argv[2]) + ".tmp";
    if (FILE* f = std::fopen(temp.c_str(), "w")) {
        std::fputs(address ? address : "", f);
        std::fclose(f);
        std::rename(temp.c_str(), argv[2]);
    }
    while (true) {
        r = sd_bus_process(bus, nullptr);
        if (r < 0) break;
        if (r > 0) continue;
        pollfd fds[2] = {{sd_bus_get_fd(bus), short(sd_bus_get_events(bus)), 0}, {STDIN_FILENO, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0 && errno != EINTR) break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c;
            if (::read(STDIN_FILENO, &c, 1) <= 0) break; // the test is done
        }
    }
    sd_bus_flush_close_unref(bus);
    std::fclose(journal);
    return 0;
}
