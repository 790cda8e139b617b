<?php
// The foodservice product-information service as the tests need it (php -S):
// the search answers by the posted barcode from the replies in this folder
// ("<barcode>.xml", or a status or body named in the table below) and only to
// the account in BR_PSFS_USER / BR_PSFS_PASSWORD; "/img/<kind>" serves a
// picture of that kind. Every request is recorded as one JSON line in the
// file named by BR_HTTP_LOG, its body as it came (so field order shows).
require __DIR__ . '/../../../support/data/http_log.php';

if ($path === '/v6/prod/api/Product/Search') {
  $expected = 'Basic ' . base64_encode(getenv('BR_PSFS_USER') . ':' . getenv('BR_PSFS_PASSWORD'));
  if (($headers['Authorization'] ?? '') !== $expected) {
    http_response_code(401);
    echo 'unauthorized';
    return true;
  }
  $ean = $_POST['FilterOnEan'] ?? '';
  $special = [
    '8710000000500' => [500, 'Internal Server Error'],
    '8710000000403' => [403, 'forbidden'],
    '8710000000000' => [200, ''],
    '8710000000999' => [200, '<response><body><products><product>'],
    '8710000000777' => [200, '<html><body><h1>Maintenance</h1></body></html>'],
  ];
  // The connection breaks halfway the reply.
  if ($ean === '8710000000111') {
    header('Content-Type: application/xml');
    header('Content-Length: 5000');
    echo '<?xml version="1.0"?><response>';
    flush();
    exit;
  }
  if (isset($special[$ean])) {
    http_response_code($special[$ean][0]);
    echo $special[$ean][1];
    return true;
  }
  $file = __DIR__ . '/' . basename($ean) . '.xml';
  // The benchmark's articles all get the product BR_PSFS_DEFAULT names.
  if (!is_file($file) && getenv('BR_PSFS_DEFAULT'))
    $file = __DIR__ . '/' . basename(getenv('BR_PSFS_DEFAULT')) . '.xml';
  header('Content-Type: application/xml');
  if (is_file($file)) {
    $xml = file_get_contents($file);
    // Pictures point back at this server, or at the https service in front
    // of it (BR_PSFS_SCHEME).
    $scheme = getenv('BR_PSFS_SCHEME') ?: 'http';
    echo str_replace('{BASE}', $scheme . '://' . $_SERVER['HTTP_HOST'], $xml);
  } else {
    echo '<?xml version="1.0"?><response><body><products/></body></response>';
  }
  return true;
}

if (strncmp($path, '/img/', 5) === 0) {
  $w = (int)($_GET['w'] ?? 0);
  $kind = substr($path, 5);
  $sizes = pack('nn', $w, (int)($_GET['h'] ?? 0));
  switch ($kind) {
    case 'jpeg': header('Content-Type: image/jpeg'); echo "\xFF\xD8\xFF\xE0" . $sizes . str_repeat('j', 20); break;
    case 'png': header('Content-Type: image/png'); echo "\x89PNG\r\n\x1A\n" . $sizes . str_repeat('p', 20); break;
    case 'gif': header('Content-Type: image/gif'); echo 'GIF89a' . $sizes . str_repeat('g', 20); break;
    case 'bmp': header('Content-Type: image/bmp'); echo 'BM' . $sizes . str_repeat('b', 20); break;
    case 'tiff': header('Content-Type: image/tiff'); echo "II*\x00" . $sizes . str_repeat('t', 20); break;
    case 'short': echo 'abc'; break;
    default: header('Content-Type: text/html'); echo '<html><body>not a picture</body></html>';
  }
  return true;
}

http_response_code(404);
echo 'not found';
return true;
