<?php
// The fake shop (php -S router): the shop's own API as the program expects it
// to behave. It knows the test's API id and secret (BR_SHOP_ID,
// BR_SHOP_SECRET) and checks every signature over the decoded values with
// PHP's own sha1; it keeps budgets per user in its state folder
// (BR_SHOP_STATE) and records every request, with the outcome of its checks,
// as one JSON line in BR_HTTP_LOG.
//
// A test may put a canned reply for a path in BR_SHOP_STATE/canned/<sha1 of
// the path>.json: {"status", "headers": [[name, value]], "body" (Base64),
// "before" (text before the body), "pause_ms", "kill" (the server ends
// itself in mid-request, which drops the connection)}.

$id = getenv('BR_SHOP_ID');
$secret = getenv('BR_SHOP_SECRET');
$state = getenv('BR_SHOP_STATE');
$uri = $_SERVER['REQUEST_URI'];
$path = explode('?', $uri, 2)[0];  // "//budget.php" is a path here, not a host
$rawQuery = $_SERVER['QUERY_STRING'] ?? '';
$method = $_SERVER['REQUEST_METHOD'];
$body = file_get_contents('php://input');
$headers = function_exists('getallheaders') ? getallheaders() : [];

// The query as the program means it: split on "&", each pair on its first
// "=", the value percent-decoded ("+" stays "+").
function query_values($raw) {
  $values = [];
  foreach (explode('&', $raw) as $pair) {
    if ($pair === '') continue;
    $is = strpos($pair, '=');
    $name = $is === false ? $pair : substr($pair, 0, $is);
    $values[rawurldecode($name)] = $is === false ? '' : rawurldecode(substr($pair, $is + 1));
  }
  return $values;
}

function header_value($headers, $name) {
  foreach ($headers as $k => $v)
    if (strcasecmp($k, $name) === 0) return $v;
  return '';
}

function basic_ok($headers, $id, $secret) {
  return header_value($headers, 'Authorization') === 'Basic ' . base64_encode($id . ':' . $secret);
}

function record($check, $extra = []) {
  global $method, $path, $rawQuery, $headers, $body;
  $log = getenv('BR_HTTP_LOG');
  if (!$log) return;
  file_put_contents($log, json_encode(array_merge([
    'method' => $method,
    'path' => $path,
    'query' => $rawQuery,
    'headers' => $headers,
    'body' => base64_encode($body),
    'check' => $check,
  ], $extra)) . "\n", FILE_APPEND | LOCK_EX);
}

function reply($status, $data, $extraHeaders = []) {
  http_response_code($status);
  header('Content-Type: application/json');
  foreach ($extraHeaders as $h) header($h);
  echo is_string($data) ? $data : json_encode($data);
  exit;
}

function challenge() {
  record('challenged');
  reply(401, ['error' => 'Unauthorized'], ['WWW-Authenticate: Basic realm="shop"']);
}

// --- canned replies --------------------------------------------------------------
$canned = $state . '/canned/' . sha1($path) . '.json';
if (is_file($canned)) {
  $c = json_decode(file_get_contents($canned), true);
  record('canned');
  if (!empty($c['kill'])) {
    posix_kill(getmypid(), SIGKILL);
  }
  if (!empty($c['pause_ms'])) usleep((int)$c['pause_ms'] * 1000);
  http_response_code((int)($c['status'] ?? 200));
  $type = false;
  foreach ($c['headers'] ?? [] as $h) {
    header($h[0] . ': ' . $h[1]);
    if (strcasecmp($h[0], 'Content-Type') === 0) $type = true;
  }
  if (!$type) header('Content-Type: application/json');
  echo ($c['before'] ?? '') . base64_decode($c['body'] ?? '');
  exit;
}

// --- the signed "api" entry ------------------------------------------------------------
if ($path === '/api' && $method === 'GET') {
  $q = query_values($rawQuery);
  $api = $q['api'] ?? '';
  $action = $q['action'] ?? '';
  if ($api === 'mail') {
    $campaign = $q['campaign'] ?? '';
    $name = $q['name'] ?? '';
    switch ($action) {
      case 'subject': $values = [$campaign, $name, '', '', '', '']; break;
      case 'mail': $values = [$campaign, $name, $q['email'] ?? '', $q['template'] ?? '', $q['articles'] ?? '', $q['delay'] ?? '']; break;
      case 'process': $values = [$campaign, $name, '', '', '', '']; break;
      default: $values = null;
    }
  } else {
    $values = null;
  }
  $ok = $values !== null && ($q['api_id'] ?? '') === $id &&
        ($q['signature'] ?? '') === sha1($id . ':' . $api . ':' . $action . ':' . implode(':', $values) . ':' . $secret);
  record($ok ? 'signature-ok' : 'signature-wrong', ['values' => $q]);
  if (!$ok) reply(200, ['response' => '', 'response_code' => 403, 'errors' => 'signature']);
  if ($action === 'mail') {
    file_put_contents($state . '/queued.jsonl', json_encode($q) . "\n", FILE_APPEND | LOCK_EX);
  }
  reply(200, ['response' => $action . ' ' . ($q['campaign'] ?? ''), 'response_code' => 200, 'errors' => 'false']);
}

// --- budgets -------------------------------------------------------------------------
if ($path === '//budget.php' || $path === '/budget.php') {
  if ($method === 'GET') {
    $q = query_values($rawQuery);
    $user = $q['user'] ?? '';
    $ok = ($q['api_id'] ?? '') === $id && ($q['signature'] ?? '') === sha1($id . ':' . $user . ':' . $secret);
    record($ok ? 'signature-ok' : 'signature-wrong', ['values' => $q]);
    if (!$ok) reply(403, ['error' => 'signature']);
    $file = $state . '/budgets-' . sha1($user) . '.json';
    $saved = is_file($file) ? json_decode(file_get_contents($file), true) : ['budgets' => [], 'default_period' => 'monthly'];
    reply(200, $saved);
  }
  $f = $_POST;
  $user = $f['user'] ?? '';
  $ok = ($f['api_id'] ?? '') === $id && ($f['signature'] ?? '') === sha1(
      $id . ':' . $user . ':' . ($f['start_date'] ?? '') . ':' . ($f['daily_amount'] ?? '') . ':' .
      ($f['display_mode'] ?? '') . ':' . $secret);
  record($ok ? 'signature-ok' : 'signature-wrong', ['values' => $f]);
  if (!$ok) reply(403, ['error' => 'signature']);
  $file = $state . '/budgets-' . sha1($user) . '.json';
  $lock = fopen($file . '.lock', 'c');
  flock($lock, LOCK_EX);
  $saved = is_file($file) ? json_decode(file_get_contents($file), true) : ['budgets' => [], 'default_period' => 'monthly'];
  $saved['budgets'][] = ['start_date' => $f['start_date'], 'daily_budget' => $f['daily_amount']];
  $saved['default_period'] = $f['display_mode'];
  file_put_contents($file, json_encode($saved));
  flock($lock, LOCK_UN);
  reply(200, ['result' => 'saved']);
}

// --- subscriptions ----------------------------------------------------------------------
if ($path === '/api' && $method === 'POST') {
  if (!basic_ok($headers, $id, $secret)) {
    if (header_value($headers, 'Authorization') === '') challenge();
    record('credentials-wrong');
    reply(401, ['error' => 'Unauthorized']);
  }
  $b = json_decode($body, true);
  $ok = is_array($b) && ($b['api'] ?? '') === 'subscriptions' && ($b['api_id'] ?? '') === $id &&
        ($b['signature'] ?? '') === sha1($id . ':subscriptions:' . $secret);
  record($ok ? 'signature-ok' : 'signature-wrong');
  reply($ok ? 200 : 403, ['prepared' => $ok]);
}
if (strpos($path, '/subscriptions/') === 0 && $method === 'POST') {
  $subscription = rawurldecode(substr($path, strlen('/subscriptions/')));
  $b = json_decode($body, true);
  $order = $b['orders'][0] ?? [];
  $ok = is_array($b) && ($b['api_user'] ?? '') === $id && count($b['orders'] ?? []) === 1 &&
        ($b['signature'] ?? '') === sha1($id . ':subscriptions:' . ($b['user'] ?? '') . ':' . $subscription . ':1:' . $secret);
  record($ok ? 'signature-ok' : 'signature-wrong', ['subscription' => $subscription]);
  reply($ok ? 200 : 403, ['ok' => $ok]);
}

// --- REST v2 --------------------------------------------------------------------------------
if (preg_match('#^/api/v2/user/([^/]+)/convert$#', $path, $m) && $method === 'POST') {
  if (header_value($headers, 'Authorization') === '') challenge();
  if (!basic_ok($headers, $id, $secret)) {
    record('credentials-wrong');
    reply(401, ['error' => 'Unauthorized']);
  }
  $code = rawurldecode($m[1]);
  record('credentials-ok', ['code' => $code]);
  reply(200, ['user' => ['id' => 'uuid-' . $code]]);
}
if (strpos($path, '/api/v2/') === 0) {
  if (!basic_ok($headers, $id, $secret)) {
    record(header_value($headers, 'Authorization') === '' ? 'no-credentials' : 'credentials-wrong');
    reply(401, ['error' => [['message' => 'Unauthorized']]]);
  }
  $b = json_decode($body, true);
  if (preg_match('#^/api/v2/(parcel|parcels)/([^/]+)$#', $path, $m) && $method === 'GET') {
    $code = rawurldecode($m[2]);
    record('credentials-ok', ['code' => $code]);
    reply(200, ['code' => $code, 'plural' => $m[1] === 'parcels', 'parcels' => [['id' => 1, 'barcode' => '3SABC' . $code]]]);
  }
  if ($method !== 'POST') {
    record('credentials-ok');
    reply(404, ['error' => [['message' => 'no such call']]]);
  }
  record(is_array($b) ? 'credentials-ok' : 'body-not-json');
  switch ($path) {
    case '/api/v2/parcel':
      reply(200, ['parcel_id' => 9001, 'order_id' => $b['order_id'] ?? null]);
    case '/api/v2/review/invite':
      reply(200, ['invited' => $b['email'] ?? null]);
    case '/api/v2/payment_request':
      reply(200, ['link' => 'https://betalen.voorbeeld.nl/pay/' . ($b['order_id'] ?? '') . '?amount=' . ($b['amount'] ?? '')]);
    case '/api/v2/stock':
      $errors = [];
      foreach (is_array($b) ? $b : [] as $entry)
        if (($entry['article_id'] ?? '') === '') $errors[] = ['code' => '404_ARTICLE_MISSING', 'message' => 'missing', 'article_id' => ''];
      reply(200, ['received' => is_array($b) ? count($b) : 0, 'errors' => $errors]);
  }
  reply(404, ['error' => [['message' => 'no such call']]]);
}

record('unknown');
reply(404, ['error' => 'unknown path']);
