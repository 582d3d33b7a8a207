# SPDX-License-Identifier: MIT
"""A construct that the trace does not support, and where it is: the
rewriter stops with FILE:LINE: <what> is not supported by the trace.
<what> is in C++'s words, never in clang's: `called()` names a kind of
clang's tree as a C++ programmer would."""
import os
import re

# What a refusal calls a kind of node: the kinds that a program of a
# course may well use, and those whose name, split into words, would not
# say what they are.
WORDS = {
    "CXXTryStmt": "a try block",
    "CXXCatchStmt": "a catch block",
    "CXXThrowExpr": "a throw",
    "LambdaExpr": "a lambda",
    "StmtExpr": "a statement expression",
    "GCCAsmStmt": "asm",
    "MSAsmStmt": "asm",
    "CoroutineBodyStmt": "a coroutine",
    "CoreturnStmt": "co_return",
    "CoawaitExpr": "co_await",
    "DependentCoawaitExpr": "co_await",
    "CoyieldExpr": "co_yield",
    "IndirectGotoStmt": "a computed goto",
    "AddrLabelExpr": "the address of a label",
    "BlockExpr": "a block (an extension of Apple's)",
    "SEHTryStmt": "__try",
    "SEHExceptStmt": "__except",
    "SEHFinallyStmt": "__finally",
    "SEHLeaveStmt": "__leave",
    "CXXFoldExpr": "a fold expression",
    "PackExpansionExpr": "a pack expansion",
    "SizeOfPackExpr": "sizeof... of a pack",
    "VAArgExpr": "va_arg",
    "ChooseExpr": "__builtin_choose_expr",
    "CompoundLiteralExpr": "a compound literal",
    "CXXUuidofExpr": "__uuidof",
    "CXXPseudoDestructorExpr": "a call of a scalar's destructor",
    "AtomicExpr": "an __atomic built-in",
    "MSPropertyRefExpr": "a property of Microsoft's",
    "CapturedStmt": "a region of OpenMP's",
    "RecoveryExpr": "an expression that clang could not make sense of",
    "BinaryConditionalOperator": "?: with its middle left out",
    "ExprWithCleanups": "an expression that ends temporaries",
    "CStyleCastExpr": "a C-style cast",
    "CXXForRangeStmt": "a range-for",
    "CompoundStmt": "a block",
    "DoStmt": "a do-while loop",
    "WhileStmt": "a while loop",
    "CaseStmt": "a case label",
    "DefaultStmt": "a default label",
    "LabelStmt": "a label",
    "DeclStmt": "a declaration",
    "DeclRefExpr": "a name",
    "CXXThisExpr": "this",
    "CXXNullPtrLiteralExpr": "nullptr",
    "GNUNullExpr": "NULL",
    # Declarations in a function.
    "CXXRecordDecl": "a class",
    "EnumDecl": "an enum",
    "TypedefDecl": "a typedef",
    "TypeAliasDecl": "a type alias",
    "UsingDirectiveDecl": "using namespace",
    "UsingDecl": "a using-declaration",
    "UsingEnumDecl": "using enum",
    "NamespaceAliasDecl": "a namespace alias",
    "StaticAssertDecl": "static_assert",
    "DecompositionDecl": "a structured binding",
    "FunctionDecl": "a function's declaration",
    "VarDecl": "a variable",
}

# The prefixes of clang's names, in words.
PREFIXES = {"CXX": "", "GCC": "GNU", "GNU": "GNU", "MS": "Microsoft", "OMP": "OpenMP", "ObjC": "Objective-C",
            "SEH": "structured exception", "CUDA": "CUDA", "OpenCL": "OpenCL", "Cxx": ""}
# Words that clang's names shorten.
ABBREVIATIONS = {"expr": "expression", "stmt": "statement", "decl": "declaration", "ref": "reference",
                 "parm": "parameter", "ptr": "pointer", "ctor": "constructor", "arg": "argument", "loc": "location",
                 "init": "initialiser", "paren": "parentheses", "subst": "substituted", "addrspace": "address space",
                 "builtin": "built-in", "std": "std::", "cxx": "C++"}
# The last word of a name says what the node is.
SUFFIXES = {"Expr": "expression", "Stmt": "statement", "Decl": "declaration", "Directive": "directive",
            "Operator": "operator", "Literal": "literal", "Clause": "clause"}


def called(kind):
    """A kind of clang's tree, in words: from the table, or else its
    name's words, lowercase, with what it is last (an expression, a
    statement, a declaration...)."""
    if kind in WORDS:
        return WORDS[kind]
    rest, before = str(kind), []
    for prefix, word in PREFIXES.items():
        if rest.startswith(prefix) and rest[len(prefix) : len(prefix) + 1].isupper():
            rest = rest[len(prefix) :]
            before = [word] if word else []
            break
    last = []
    for suffix, word in SUFFIXES.items():
        if rest.endswith(suffix) and rest != suffix:
            rest, last = rest[: -len(suffix)], [word]
            break
    words = [w if w.isupper() and len(w) > 1 else ABBREVIATIONS.get(w.lower(), w.lower())
             for w in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+|[0-9]+", rest)]
    phrase = " ".join(before + words + last) or "a construct"
    sounds_like_you = phrase.startswith(("una", "uni", "use", "usi"))
    return ("an " if phrase[0] in "aeiouAEIOU" and not sounds_like_you else "a ") + phrase


class Refused(Exception):
    def __init__(self, at, what):
        super().__init__(what)
        self.at = at  # the offset in the source, or None
        self.what = what


# A build without exceptions (the web's) stops clang at a try or a throw
# before the trace can refuse it: clang's words for that, and ours.
WITHOUT_EXCEPTIONS = re.compile(r"^(.*):(\d+):\d+: error: cannot use '(try|throw)' with exceptions disabled$", re.M)
EXCEPTIONS = {"try": WORDS["CXXTryStmt"], "throw": WORDS["CXXThrowExpr"]}


def without_exceptions(diagnostics, source):
    """The line and the words of the first try or throw of `source` that
    clang's `diagnostics` say a build without exceptions cannot take, or
    None."""
    for file, line, word in WITHOUT_EXCEPTIONS.findall(diagnostics):
        if os.path.realpath(file) == os.path.realpath(source):
            return int(line), EXCEPTIONS[word]
    return None
