<?php
// Records the request being served (method, path, query, headers, body in
// Base64) as one JSON line in the file named by BR_HTTP_LOG, for the routers
// of the local HTTP test servers (php -S). Sets $path, $body and $headers.
$uri = $_SERVER['REQUEST_URI'];
$path = parse_url($uri, PHP_URL_PATH);
$body = file_get_contents('php://input');
$headers = function_exists('getallheaders') ? getallheaders() : [];
$log = getenv('BR_HTTP_LOG');
if ($log) {
  file_put_contents($log, json_encode([
    'method' => $_SERVER['REQUEST_METHOD'],
    'path' => $path,
    'query' => $_SERVER['QUERY_STRING'] ?? '',
    'headers' => $headers,
    'body' => base64_encode($body),
  ]) . "\n", FILE_APPEND | LOCK_EX);
}
