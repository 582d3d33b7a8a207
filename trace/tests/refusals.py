# SPDX-License-Identifier: MIT
"""Checks that the tracer names what it refuses in C++'s words, never by
the kind of clang's node: each word of rewriter/refused.py's table, and
what its fallback says of each kind of statement, expression and
declaration that clang 14 may give in a function, watched or not (any may
be refused where a macro begins it).

    python3 refusals.py
"""
import pathlib
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "rewriter"))

from refused import WORDS, called  # noqa: E402
from visitor import Visitor  # noqa: E402

# clang 14's kinds of statements and expressions, and of the declarations
# that a function may hold, but for those of Objective-C and OpenMP.
KINDS = """
AddrLabelExpr ArrayInitIndexExpr ArrayInitLoopExpr ArraySubscriptExpr ArrayTypeTraitExpr AsTypeExpr
AtomicExpr AttributedStmt BinaryConditionalOperator BinaryOperator BlockExpr BreakStmt BuiltinBitCastExpr
CStyleCastExpr CUDAKernelCallExpr CXXAddrspaceCastExpr CXXBindTemporaryExpr CXXBoolLiteralExpr
CXXCatchStmt CXXConstCastExpr CXXConstructExpr CXXDefaultArgExpr CXXDefaultInitExpr CXXDeleteExpr
CXXDependentScopeMemberExpr CXXDynamicCastExpr CXXFoldExpr CXXForRangeStmt CXXFunctionalCastExpr
CXXInheritedCtorInitExpr CXXMemberCallExpr CXXNewExpr CXXNoexceptExpr CXXNullPtrLiteralExpr
CXXOperatorCallExpr CXXPseudoDestructorExpr CXXReinterpretCastExpr CXXRewrittenBinaryOperator
CXXScalarValueInitExpr CXXStaticCastExpr CXXStdInitializerListExpr CXXTemporaryObjectExpr CXXThisExpr
CXXThrowExpr CXXTryStmt CXXTypeidExpr CXXUnresolvedConstructExpr CXXUuidofExpr CallExpr CapturedStmt
CaseStmt CharacterLiteral ChooseExpr CoawaitExpr CompoundAssignOperator CompoundLiteralExpr CompoundStmt
ConceptSpecializationExpr ConditionalOperator ConstantExpr ContinueStmt ConvertVectorExpr CoreturnStmt
CoroutineBodyStmt CoyieldExpr DeclRefExpr DeclStmt DefaultStmt DependentCoawaitExpr
DependentScopeDeclRefExpr DesignatedInitExpr DesignatedInitUpdateExpr DoStmt ExprWithCleanups
ExpressionTraitExpr ExtVectorElementExpr FixedPointLiteral FloatingLiteral ForStmt FunctionParmPackExpr
GCCAsmStmt GNUNullExpr GenericSelectionExpr GotoStmt IfStmt ImaginaryLiteral ImplicitCastExpr
ImplicitValueInitExpr IndirectGotoStmt InitListExpr IntegerLiteral LabelStmt LambdaExpr MSAsmStmt
MSDependentExistsStmt MSPropertyRefExpr MSPropertySubscriptExpr MaterializeTemporaryExpr
MatrixSubscriptExpr MemberExpr NoInitExpr NullStmt OffsetOfExpr OpaqueValueExpr PackExpansionExpr
ParenExpr ParenListExpr PredefinedExpr PseudoObjectExpr RecoveryExpr RequiresExpr ReturnStmt
SEHExceptStmt SEHFinallyStmt SEHLeaveStmt SEHTryStmt SYCLUniqueStableNameExpr ShuffleVectorExpr
SizeOfPackExpr SourceLocExpr StmtExpr StringLiteral SubstNonTypeTemplateParmExpr
SubstNonTypeTemplateParmPackExpr SwitchStmt TypeTraitExpr TypoExpr UnaryExprOrTypeTraitExpr
UnaryOperator UnresolvedLookupExpr UnresolvedMemberExpr UserDefinedLiteral VAArgExpr WhileStmt
BindingDecl CXXRecordDecl DecompositionDecl EmptyDecl EnumDecl FunctionDecl NamespaceAliasDecl
StaticAssertDecl TypeAliasDecl TypedefDecl UsingDecl UsingDirectiveDecl UsingEnumDecl VarDecl
""".split()

# What clang's names are made of, and C++'s words are not: a word with a
# capital after a small letter, a run of capitals before a small letter,
# the kind of node that a name ends with, or a word that it shortens.
CLANG_WORDS = re.compile(r"[a-z][A-Z]|[A-Z]{2}[a-z]|Expr|Stmt|Decl")
PROPER_NAMES = re.compile(r"OpenMP|OpenCL|Objective-C")  # written so, and not clang's
SHORTENED = re.compile(r"\b(expr|stmt|decl|ref|parm|ptr|ctor|arg|loc|init|paren|subst|cxx|addrspace)\b", re.IGNORECASE)


def main():
    kinds = sorted(set(KINDS) | set(WORDS) | {k for k in dir(Visitor) if k[:1].isupper()})
    faults = []
    for kind in kinds:
        words = called(kind)
        if not words or CLANG_WORDS.search(PROPER_NAMES.sub("", words)) or SHORTENED.search(words) or kind in words:
            faults.append(f"{kind} is called {words!r}")
    for kind, words in WORDS.items():
        if words != words.strip() or words.endswith("."):
            faults.append(f"the table calls {kind} {words!r}, not a phrase that goes before 'is not supported'")
    for fault in faults:
        print(fault)
    print(f"{len(kinds)} kinds named in C++'s words" if not faults else f"{len(faults)} kinds not in C++'s words")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
