// brevanto-test-tcpproxy PORT
//
// A network between a workstation and its database server, for tests: it
// listens on a free port of 127.0.0.1 (written as its first line of output)
// and passes every connection on to PORT on 127.0.0.1. On its standard input:
//   cut   the cable is pulled: every connection goes without a word to
//         either side (no FIN, no reset), as when a workstation is switched
//         off or unplugged; the server learns it only from its own probes.
//         Answers "cut", or "cannot cut: REASON".
//   quit
// It needs the right to put sockets in repair mode (CAP_NET_ADMIN), as the
// tests have when they run as root.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct rPaar {
  int klant = -1;
  int server = -1;
};

int Verbinden(int poort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_port = htons(static_cast<uint16_t>(poort));
  adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
    if (fd >= 0)
      ::close(fd);
    return -1;
  }
  return fd;
}

// Passes what one side has on to the other; false when the side closed.
bool Doorgeven(int van, int naar) {
  char buffer[16384];
  const ssize_t n = ::read(van, buffer, sizeof buffer);
  if (n <= 0)
    return false;
  for (ssize_t weg = 0; weg < n;) {
    const ssize_t w = ::write(naar, buffer + weg, static_cast<size_t>(n - weg));
    if (w <= 0)
      return false;
    weg += w;
  }
  return true;
}

// A socket in repair mode is closed without telling the other side.
bool StilSluiten(int fd, std::string& reden) {
  int aan = 1;
  if (::setsockopt(fd, IPPROTO_TCP, TCP_REPAIR, &aan, sizeof aan) != 0) {
    reden = std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const int doel = std::atoi(argv[1]);
  const int luister = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t lengte = sizeof adres;
  if (luister < 0 || ::bind(luister, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 ||
      ::listen(luister, 16) != 0 || ::getsockname(luister, reinterpret_cast<sockaddr*>(&adres), &lengte) != 0)
    return 1;
  std::printf("%d\n", ntohs(adres.sin_port));
  std::fflush(stdout);

  std::vector<rPaar> paren;
  std::string regel;
  for (;;) {
    std::vector<pollfd> fds{{0, POLLIN, 0}, {luister, POLLIN, 0}};
    for (const rPaar& p : paren) {
      fds.push_back({p.klant, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
      return 1;
    if (fds[0].revents) {
      char c = 0;
      if (::read(0, &c, 1) <= 0)
        return 0;
      if (c != '\n') {
        regel += c;
      } else if (regel == "quit") {
        return 0;
      } else if (regel == "cut") {
        regel.clear();
        std::string reden;
        bool gelukt = true;
        for (const rPaar& p : paren)
          gelukt = StilSluiten(p.server, reden) && StilSluiten(p.klant, reden) && gelukt;
        paren.clear();
        std::printf(gelukt ? "cut\n" : "cannot cut: %s\n", reden.c_str());
        std::fflush(stdout);
        continue;  // the descriptors polled are gone
      } else {
        regel.clear();
      }
    }
    if (fds[1].revents & POLLIN) {
      const int klant = ::accept4(luister, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = klant >= 0 ? Verbinden(doel) : -1;
      if (server >= 0)
        paren.push_back({klant, server});
      else if (klant >= 0)
        ::close(klant);
    }
    std::vector<rPaar> blijven;
    for (std::size_t i = 0; i < paren.size(); ++i) {
      const pollfd& k = fds[2 + 2 * i];
      const pollfd& s = fds[3 + 2 * i];
      bool open = true;
      if (k.revents)
        open = Doorgeven(k.fd, paren[i].server);
      if (open && s.revents)
        open = Doorgeven(s.fd, paren[i].klant);
      if (open) {
        blijven.push_back(paren[i]);
      } else {
        ::close(paren[i].klant);
        ::close(paren[i].server);
      }
    }
    paren = blijven;
  }
}
