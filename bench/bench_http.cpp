// bench-http [--size-mb N] [--requests N] [--runs R]
//
// What the HTTP client's bounds (header checks, the decoded-size count, the
// hop-by-hop redirects, the overall limit) cost, against a local web server
// on 127.0.0.1 (tests/support/hostile_http_server.py, Debian's python3):
//   download-to-file: a file of N MB (default 200) through the client into a
//     file written whole or not at all, with a size limit, beside the same
//     download by the curl command line (curl -s -o FILE URL);
//   small-requests: N (default 1,000) GETs of a 5-byte reply through the
//     client, beside a raw libcurl loop (one easy handle, reused), the two
//     alternating in blocks of 100.
// Prints the median of the runs (default 5):
//   download-to-file: X MB/s, P% of curl CLI (Y MB/s)
//   small-requests: X requests/s, P% of raw libcurl (Y requests/s)
//
//   build/bin/bench-http
#include "platform/net/U_HttpClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <signal.h>

using namespace brevanto;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class TServer {
 public:
  explicit TServer(const QString& files) {
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    process_.start(python, {QStringLiteral(BREVANTO_SOURCE_DIR "/tests/support/hostile_http_server.py"),
                            QStringLiteral("--files"), files});
    if (!process_.waitForStarted(5000))
      throw std::runtime_error("python3 did not start");
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(10000))
      line += process_.readAllStandardOutput();
    port_ = line.trimmed().toInt();
    if (port_ <= 0)
      throw std::runtime_error("the web server gave no port");
  }
  ~TServer() {
    process_.kill();
    process_.waitForFinished(3000);
  }
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }

 private:
  QProcess process_;
  int port_ = 0;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

double ClientDownload(net::THttpClient& client, const QString& url, const QString& target, qint64 expected) {
  const auto start = Clock::now();
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error("cannot write the target");
  net::rHttpRequest request;
  request.url = url;
  request.maxBodyBytes = qint64(1) << 30;
  request.sink = [&file](const char* data, size_t size) {
    return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
  };
  const net::rHttpResponse response = client.Perform(request);
  if (!response.Received() || response.status != 200 || !file.commit())
    throw std::runtime_error("the client's download failed: " + response.errorText.toStdString());
  const double s = Seconds(Clock::now() - start);
  if (QFile(target).size() != expected)
    throw std::runtime_error("the client's download is incomplete");
  return s;
}

double CurlCliDownload(const QString& url, const QString& target, qint64 expected) {
  const auto start = Clock::now();
  QProcess curl;
  curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
  if (!curl.waitForFinished(600000) || curl.exitCode() != 0)
    throw std::runtime_error("curl failed");
  const double s = Seconds(Clock::now() - start);
  if (QFile(target).size() != expected)
    throw std::runtime_error("curl's download is incomplete");
  return s;
}

double ClientRequests(net::THttpClient& client, const QString& url, int n) {
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i) {
    net::rHttpRequest request;
    request.url = url;
    const net::rHttpResponse response = client.Perform(request);
    if (response.status != 200 || response.body != "hello")
      throw std::runtime_error("a request failed: " + response.errorText.toStdString());
  }
  return Seconds(Clock::now() - start);
}

double RawRequests(const QString& url, int n) {
  const QByteArray address = url.toUtf8();
  const auto start = Clock::now();
  CURL* curl = curl_easy_init();
  QByteArray body;
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  for (int i = 0; i < n; ++i) {
    body.clear();
    long status = 0;
    if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200 || body != "hello")
      throw std::runtime_error("a raw request failed");
  }
  curl_easy_cleanup(curl);
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::signal(SIGPIPE, SIG_IGN);
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addOption({"size-mb", "size of the download", "N", "200"});
  parser.addOption({"requests", "number of small requests", "N", "1000"});
  parser.addOption({"runs", "runs of each", "R", "5"});
  parser.process(app);
  const qint64 sizeMb = parser.value("size-mb").toLongLong();
  const int requests = parser.value("requests").toInt();
  const int runs = std::max(1, parser.value("runs").toInt());
  try {
    QTemporaryDir dir;
    const QString files = dir.path() + QStringLiteral("/files");
    QDir().mkpath(files);
    {
      QFile file(files + QStringLiteral("/download.bin"));
      if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot make the file to serve");
      QByteArray block(1 << 20, '\0');
      for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 7919) & 0xFF);
      for (qint64 i = 0; i < sizeMb; ++i)
        file.write(block);
    }
    const qint64 expected = sizeMb << 20;
    TServer server(files);
    const QString fileUrl = server.Url(QStringLiteral("/file?name=download.bin"));
    const QString target = dir.path() + QStringLiteral("/target.bin");
    net::THttpClient client;

    std::vector<double> ours, cli;
    ClientDownload(client, fileUrl, target, expected);  // warms the page cache
    for (int r = 0; r < runs; ++r) {
      ours.push_back(ClientDownload(client, fileUrl, target, expected));
      cli.push_back(CurlCliDownload(fileUrl, target, expected));
    }
    const double oursMbs = static_cast<double>(sizeMb) / Median(ours);
    const double cliMbs = static_cast<double>(sizeMb) / Median(cli);
    std::printf("download-to-file: %.0f MB/s, %.0f%% of curl CLI (%.0f MB/s)\n", oursMbs, 100.0 * oursMbs / cliMbs,
                cliMbs);

    // The small requests alternate in blocks of 100, so that both sides see
    // the same load of a shared machine.
    const QString hello = server.Url(QStringLiteral("/hello"));
    ClientRequests(client, hello, 50);
    RawRequests(hello, 50);
    const int block = std::min(100, requests);
    std::vector<double> small, raw;
    for (int r = 0; r < runs; ++r) {
      double a = 0, b = 0;
      for (int done = 0; done < requests; done += block) {
        a += ClientRequests(client, hello, block);
        b += RawRequests(hello, block);
      }
      small.push_back(a);
      raw.push_back(b);
    }
    const double oursRps = requests / Median(small);
    const double rawRps = requests / Median(raw);
    std::printf("small-requests: %.0f requests/s, %.0f%% of raw libcurl (%.0f requests/s)\n", oursRps,
                100.0 * oursRps / rawRps, rawRps);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-http: %s\n", e.what());
    return 1;
  }
  return 0;
}
