<?php
// Router of the local HTTP test server (php -S): answers by path and records
// every request (method, path, query, headers, body) as one JSON line in the
// file named by BR_HTTP_LOG.
require __DIR__ . '/../../support/data/http_log.php';
$q = $_GET;
// Pieces go out as they are written, not when the script ends.
while (ob_get_level() > 0) ob_end_flush();
ob_implicit_flush(true);

switch ($path) {
  case '/hello':
    header('Content-Type: text/plain');
    echo 'hello';
    break;
  case '/utf8':  // UTF-8 without a charset
    header('Content-Type: application/json');
    echo '{"naam":"café €"}';
    break;
  case '/ansi':  // Windows-1252 bytes without a charset
    header('Content-Type: text/plain');
    echo "caf\xE9 \x80";
    break;
  case '/latin1':  // a charset that says so
    header('Content-Type: text/plain; charset=ISO-8859-1');
    echo "caf\xE9";
    break;
  case '/status':
    http_response_code((int)($q['code'] ?? 500));
    header('Content-Type: text/plain');
    echo 'status body ' . ($q['code'] ?? 500);
    break;
  case '/loop':
    header('Location: /loop?n=' . ((int)($q['n'] ?? 0) + 1), true, 302);
    break;
  case '/redirect':
    header('Location: ' . $q['to'], true, 302);
    break;
  case '/challenge':  // Basic authentication only after a challenge
    $auth = $headers['Authorization'] ?? '';
    if ($auth === '') {
      header('WWW-Authenticate: Basic realm="test"');
      http_response_code(401);
      echo 'who are you';
    } else {
      echo 'welcome ' . $auth;
    }
    break;
  case '/cookie':
    if (isset($q['set'])) {
      setcookie('sessie', $q['set']);
      echo 'set';
    } else {
      echo 'cookie=' . ($_COOKIE['sessie'] ?? '');
    }
    break;
  case '/stall':  // answers only after the pause
    usleep((int)($q['ms'] ?? 5000) * 1000);
    echo 'late';
    break;
  case '/drip':  // a body without length, in pieces with pauses
    header('Content-Type: application/octet-stream');
    $pieces = (int)($q['pieces'] ?? 5);
    for ($i = 0; $i < $pieces; $i++) {
      echo str_repeat(chr(65 + $i), (int)($q['size'] ?? 1000));
      flush();
      usleep((int)($q['ms'] ?? 300) * 1000);
    }
    break;
  case '/large':
    $size = (int)($q['bytes'] ?? 1048576);
    header('Content-Type: application/octet-stream');
    header('Content-Length: ' . $size);
    $chunk = str_repeat('x', 65536);
    for ($sent = 0; $sent < $size; $sent += strlen($chunk)) {
      echo substr($chunk, 0, min(65536, $size - $sent));
      flush();
      if (isset($q['ms'])) usleep((int)$q['ms'] * 1000);
    }
    break;
  case '/bytes':  // the hex bytes of the query as the body
    header('Content-Type: application/octet-stream');
    echo hex2bin($q['hex'] ?? '');
    break;
  case '/file':  // a file of the served folder
    $name = basename($q['name'] ?? '');
    $file = getenv('BR_HTTP_FILES') . '/' . $name;
    if ($name === '' || !is_file($file)) {
      http_response_code(404);
      echo 'missing';
    } else {
      header('Content-Type: application/octet-stream');
      readfile($file);
    }
    break;
  case '/signin':  // a sign-in page: keeps a session cookie, then its script goes on to "next"
    setcookie('sessie', 'ingelogd', time() + 3600, '/');
    header('Content-Type: text/html; charset=utf-8');
    echo '<html><head><title>Aanmelden bij de dienst</title></head><body><p>Aanmelden</p><script>';
    echo 'setTimeout(function () { location.href = ' . json_encode($q['next'] ?? '/hello') . '; }, 300);';
    echo '</script></body></html>';
    break;
  case '/report':  // a titled page that shows the session cookie
    header('Content-Type: text/html; charset=utf-8');
    echo '<html><head><title>Rapport ' . htmlspecialchars($q['n'] ?? '') . '</title></head>';
    echo '<body>cookie=' . htmlspecialchars($_COOKIE['sessie'] ?? '') . '</body></html>';
    break;
  default:
    // The announcements feed under a base address: "/slow" answers late,
    // "/error" with a server error page, anything else serves the feed file
    // of that name from the served folder.
    if (preg_match('#^(/[a-z]+)?/rssfeed/(rss(-fr)?\.xml)$#', $path, $m)) {
      if ($m[1] === '/slow') usleep(1500 * 1000);
      if ($m[1] === '/error') {
        http_response_code(500);
        header('Content-Type: text/html');
        echo '<html><body><h1>Internal Server Error</h1></body></html>';
        break;
      }
      $file = getenv('BR_HTTP_FILES') . '/' . $m[2];
      if (is_file($file)) {
        header('Content-Type: application/rss+xml');
        readfile($file);
        break;
      }
    }
    http_response_code(404);
    echo 'not here';
}
