<?php
// Reads a mail campaign's template with Twig itself, as the shop's
// application does, and renders it for a sample order. Registers what the
// shop's application adds to Twig: the functions url, absolute_url and
// asset, the @tpl namespace holding the base campaign mail, and the
// {% spaceless %} tag that Twig 3 no longer has.
//
//   php twig_campagne.php <template file>
//
// Prints a JSON object: "ok" with "text_body", "html_body" and "text_footer"
// (each block rendered), or "error" with Twig's message.

require_once '/usr/share/php/Twig/autoload.php';

use Twig\Compiler;
use Twig\Environment;
use Twig\Loader\ArrayLoader;
use Twig\Loader\ChainLoader;
use Twig\Loader\FilesystemLoader;
use Twig\Node\Node;
use Twig\Token;
use Twig\TokenParser\AbstractTokenParser;
use Twig\TwigFunction;

final class SpacelessNode extends Node
{
    public function __construct(Node $body, int $lineno, string $tag)
    {
        parent::__construct(['body' => $body], [], $lineno, $tag);
    }

    public function compile(Compiler $compiler): void
    {
        $compiler
            ->addDebugInfo($this)
            ->write("ob_start();\n")
            ->subcompile($this->getNode('body'))
            ->write("echo trim(preg_replace('/>\\s+</', '><', ob_get_clean()));\n");
    }
}

final class SpacelessTokenParser extends AbstractTokenParser
{
    public function parse(Token $token): Node
    {
        $stream = $this->parser->getStream();
        $stream->expect(Token::BLOCK_END_TYPE);
        $body = $this->parser->subparse(fn (Token $t) => $t->test('endspaceless'), true);
        $stream->expect(Token::BLOCK_END_TYPE);
        return new SpacelessNode($body, $token->getLine(), $this->getTag());
    }

    public function getTag(): string
    {
        return 'spaceless';
    }
}

// An article as the shop's application hands it to the template.
final class Article
{
    public function __construct(
        public int $id,
        public string $urlitem,
        public string $group_urlitem,
        public int $gid,
        private string $description,
        private string $price,
        private ?string $picture
    ) {
    }

    public function getDescription(): string { return $this->description; }
    public function getPriceDisplay(): string { return $this->price; }
    public function hasPicture(string $size): bool { return $this->picture !== null && $size === 'small'; }
    public function getPicture(string $size): string { return 'images/' . $size . '/' . $this->picture; }
}

const SHOP = 'https://shop.example.test/';

function shop_url(string $route, array $params = []): string
{
    $url = SHOP . $route;
    if ($params) {
        ksort($params);
        $url .= '?' . http_build_query($params);
    }
    return $url;
}

if ($argc < 2) {
    fwrite(STDERR, "usage: twig_campagne.php <template>\n");
    exit(2);
}

// The shop's base campaign mail: each block in a marked part, so that the
// reader can tell them apart whatever the campaign template puts around
// them.
$base = "{% block text_body %}{% endblock %}\x1ebody-end\x1e{% block html_body %}{% endblock %}\x1ehtml-end\x1e"
      . "{% block text_footer %}{% endblock %}";
$tpl = new ArrayLoader(['mail/base_campaign.eml.twig' => $base]);
$files = new FilesystemLoader([dirname(realpath($argv[1]))]);
$loader = new ChainLoader([$files, new class($tpl) implements \Twig\Loader\LoaderInterface {
    public function __construct(private ArrayLoader $inner) {}
    private function strip(string $name): string
    {
        if (!str_starts_with($name, '@tpl/')) {
            throw new \Twig\Error\LoaderError("Template \"$name\" is not defined.");
        }
        return substr($name, 5);
    }
    public function getSourceContext(string $name): \Twig\Source
    {
        $s = $this->inner->getSourceContext($this->strip($name));
        return new \Twig\Source($s->getCode(), $name);
    }
    public function getCacheKey(string $name): string { return '@tpl/' . $this->inner->getCacheKey($this->strip($name)); }
    public function isFresh(string $name, int $time): bool { return true; }
    public function exists(string $name): bool
    {
        return str_starts_with($name, '@tpl/') && $this->inner->exists(substr($name, 5));
    }
}]);

$twig = new Environment($loader, ['strict_variables' => true, 'autoescape' => 'html']);
$twig->addTokenParser(new SpacelessTokenParser());
$twig->addFunction(new TwigFunction('url', 'shop_url'));
$twig->addFunction(new TwigFunction('absolute_url', fn (string $path) => SHOP . ltrim($path, '/')));
$twig->addFunction(new TwigFunction('asset', fn (string $path) => 'assets/' . $path));

$context = [
    'data' => ['name' => 'Jan de Vries'],
    'articles' => [
        new Article(12, 'inktpatroon-zwart', 'inkt', 3, 'Inktpatroon zwart XL', '€ 24,95', 'inkt-zwart.jpg'),
        new Article(15, 'fotopapier-a4', 'papier', 4, 'Fotopapier A4 & glans', '€ 9,50', null),
    ],
    'utm_params' => ['utm_source' => 'brevanto', 'utm_medium' => 'email', 'utm_campaign' => 'inkt-patronen'],
    'unsubscription_url' => SHOP . 'unsubscribe/abc123',
];

try {
    $out = $twig->render(basename($argv[1]), $context);
} catch (\Throwable $e) {
    echo json_encode(['error' => $e->getMessage()]), "\n";
    exit(0);
}
$parts = explode("\x1e", $out);
if (count($parts) === 5) {
    // Extends form: the base put the blocks between its marks.
    $result = ['ok' => true, 'text_body' => $parts[0], 'html_body' => $parts[2], 'text_footer' => $parts[4]];
} else {
    // Without extends the blocks stand where the template puts them; each is
    // rendered on its own as well.
    $template = $twig->load(basename($argv[1]));
    $result = ['ok' => true, 'whole' => $out];
    foreach (['text_body', 'html_body', 'text_footer'] as $block) {
        $result[$block] = $template->renderBlock($block, $context);
    }
}
echo json_encode($result, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES), "\n";
