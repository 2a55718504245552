/*
 * Turns formula text into an expression tree in one pass from left to right. ParseFormula
 * normalizes the text, then TokenCursor grows a word symbol by symbol against the table and the
 * optional context, and finished words and numbers go to TreeBuilder. The builder keeps a stack of
 * operands and one of waiting operators, and joins them into nodes by priority. Both helpers point
 * into the table and the context, so these must stay alive and unchanged until the parse returns.
 */
#include "core/formula/FormulaParser.h"

#include "core/ParseHelper.h"
#include "platform/base/Error.h"
#include "platform/base/Strings.h"

namespace Autoryn::Core
{
namespace
{
bool IsSpace(char symbol)
{
    return symbol == ' ' || (symbol >= '\t' && symbol <= '\r');
}

/// The blanks beyond ASCII: next line, the no-break spaces, the typographic spaces and the separators of lines and
/// paragraphs. A spreadsheet writes several of them into its cells.
bool IsWideSpace(char32_t symbol)
{
    return symbol == 0x85 || symbol == 0xA0 || symbol == 0x1680 || (symbol >= 0x2000 && symbol <= 0x200A) || symbol == 0x2028 ||
           symbol == 0x2029 || symbol == 0x202F || symbol == 0x205F || symbol == 0x3000;
}

/// Walks the table and the context together, as if they were one trie.
class TokenCursor
{
public:
    TokenCursor(const TokenTable& table, const ParserContext* context) : _table(table), _context(context) { Restart(); }

    void Restart()
    {
        _node = &_table.Tokens.RootNode();
        _depth = 0;
        if (_context)
        {
            _first = _context->Context().begin();
            _last = _context->Context().end();
        }
        _contextToken = nullptr;
    }

    // A refusal changes nothing, so Token still tells what the word stood for before this symbol.
    // With the context keys "ab", "abc" and "b", the symbol a narrows the run to "ab" and "abc", b
    // completes "ab", and c leaves "abc".
    bool TryAccept(char symbol)
    {
        // The node stays null once the table has no such word, while the context may still go on.
        const TrieNode<TokenInfo>* node = _node ? _node->AcceptCharacter(symbol) : nullptr;
        // The context's keys that start with the word are one run of the sorted map; keep those that go on with the symbol.
        const auto code = static_cast<unsigned char>(symbol);
        // Bytes are compared unsigned because std::string sorts the keys that way.
        Entry first = _first;
        while (first != _last && (first->first.size() <= _depth || static_cast<unsigned char>(first->first[_depth]) < code))
            ++first;
        Entry last = first;
        while (last != _last && static_cast<unsigned char>(last->first[_depth]) == code)
            ++last;
        if (!node && first == last)
            return false;

        _node = node;
        _first = first;
        _last = last;
        ++_depth;
        // Among keys with a common start the shortest sorts first, so only the first can equal the
        // whole word.
        _contextToken = first != last && first->first.size() == _depth ? &first->second : nullptr;
        return true;
    }

    /// Null in the middle of a name.
    const TokenInfo* Token() const
    {
        if (_contextToken)
            return _contextToken;
        return _node && _node->Value ? &*_node->Value : nullptr;
    }

private:
    using Entry = ParserContext::Tokens::const_iterator;

    const TokenTable& _table;
    const ParserContext* _context;
    const TrieNode<TokenInfo>* _node = nullptr;
    const TokenInfo* _contextToken = nullptr;
    Entry _first{}; // The context's keys that start with the word, which is `_depth` long
    Entry _last{};
    std::size_t _depth = 0;
};

/// Builds the tree from tokens by operator precedence.
class TreeBuilder
{
public:
    TreeBuilder()
    {
        _operands.reserve(UsualNesting);
        _operators.reserve(UsualNesting);
    }

    void PushOperand(Ref<IExpression> node) { _operands.push_back({std::move(node), 1}); }

    void Push(const TokenInfo& token)
    {
        if (token.Expression)
            PushOperand(token.Expression);
        else if (token.Operator)
            PushOperator(*token.Operator);
    }

    /// Operands that no operator has joined to the last one are dropped.
    Ref<IExpression> Finish()
    {
        while (!_operators.empty())
            ApplyTopOperator();
        return PopOperand().Node;
    }

private:
    static constexpr std::size_t UsualNesting = 16;

    struct Operand
    {
        Ref<IExpression> Node;
        int Depth = 0;
    };

    // Waiting operators that bind at least as tightly go first, since their operands are complete.
    // In 8 - 3 - 2 the second minus meets an equal 6, so 8 - 3 becomes its left operand. In 2 + 3
    // * 4 the 6 of the sum is below 8, so the sum waits.
    void PushOperator(const IOperator& op)
    {
        if (op.Kind() == OperatorKind::CloseBracket)
            return CloseBracket();
        if (op.Kind() != OperatorKind::OpenBracket)
            while (!_operators.empty() && _operators.back()->Priority() >= op.Priority())
                ApplyTopOperator();
        _operators.push_back(&op);
    }

    // The pair itself leaves no node. A function before it stays on the stack and later takes the
    // result as its operand.
    void CloseBracket()
    {
        while (!_operators.empty() && _operators.back()->Kind() != OperatorKind::OpenBracket)
            ApplyTopOperator();
        if (_operators.empty())
            Fail("Formula: a closing bracket has no opening one");
        _operators.pop_back();
    }

    void ApplyTopOperator()
    {
        const IOperator& op = *_operators.back();
        _operators.pop_back();
        // The right operand was pushed last, so it is popped first. An open bracket takes none, as
        // its Bind only throws.
        const Operand right = op.Kind() != OperatorKind::OpenBracket ? PopOperand() : Operand();
        const Operand left = op.Kind() == OperatorKind::Infix ? PopOperand() : Operand();
        // A single operand has depth 1, so a chain of sums is as deep as it has operands, and the
        // 501st is refused.
        const int depth = std::max(left.Depth, right.Depth) + 1;
        if (depth > MaxFormulaDepth)
            Fail("Formula: nested deeper than {} levels", MaxFormulaDepth);
        _operands.push_back({op.Bind(left.Node, right.Node), depth});
    }

    Operand PopOperand()
    {
        if (_operands.empty())
            Fail("Formula: an operand is missing");
        Operand top = std::move(_operands.back());
        _operands.pop_back();
        return top;
    }

    std::vector<Operand> _operands;
    std::vector<const IOperator*> _operators;
};

// Blanks vanish before the text is split, so "1 2" reads as 12. The first byte beyond ASCII
// discards the work so far and starts again by code points.
std::string Normalize(std::string_view source)
{
    std::string text;
    text.reserve(source.size());
    for (const char symbol : source)
    {
        if (static_cast<unsigned char>(symbol) >= 0x80)
        {
            // Other characters keep their bytes, also where they are not valid text.
            text.clear();
            for (std::size_t offset = 0; offset < source.size();)
            {
                const std::size_t start = offset;
                const char32_t codePoint = Utf8::Next(source, offset);
                if (codePoint < 0x80 ? !IsSpace(static_cast<char>(codePoint)) : !IsWideSpace(codePoint))
                    text.append(source.substr(start, offset - start));
            }
            return ToLower(text);
        }
        if (!IsSpace(symbol))
            text.push_back(symbol >= 'A' && symbol <= 'Z' ? static_cast<char>(symbol - 'A' + 'a') : symbol);
    }
    return text;
}

Ref<IExpression> MakeLiteral(std::string_view digits, const TokenTable& table)
{
    if (table.HasComparableLiterals)
        return MakeRef<ConstantSelfExpression<std::int64_t>>(ParseHelper::ParseLong(digits));
    return MakeRef<ConstantExpression<float>>(ParseHelper::ParseFloat(digits));
}
}

Ref<IExpression> ParseFormula(std::string_view source, const TokenTable& table, const ParserContext* context)
{
    if (source.empty())
        return nullptr;

    const std::string text = Normalize(source);
    TokenCursor cursor(table, context);
    TreeBuilder builder;
    std::size_t index = 0;
    while (index < text.size())
    {
        // Growing the word comes first, which makes the longest entry win. Pushing a token does
        // not consume the symbol, which is then tried as the start of the next word.
        if (cursor.TryAccept(text[index]))
            ++index;
        else if (const TokenInfo* token = cursor.Token())
        {
            builder.Push(*token);
            cursor.Restart();
        }
        else if (text[index] >= '0' && text[index] <= '9')
        {
            // Reached only where no entry accepts the digit. In "1.5+2" the number runs from 0 to
            // 3.
            const std::size_t end = std::min(text.find_first_not_of("0123456789.,", index), text.size());
            builder.PushOperand(MakeLiteral(std::string_view(text).substr(index, end - index), table));
            index = end;
        }
        else
            Fail("Parse: cannot parse string {}", text);
    }
    // No further symbol comes to end the last word, so it is pushed here.
    if (const TokenInfo* token = cursor.Token())
        builder.Push(*token);
    return builder.Finish();
}
}
